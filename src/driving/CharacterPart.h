#pragma once
// Marks the parts of a pedestrian's body (the bones its ragdoll is made of).

#include "platform/core/Component.h"

namespace tv {

class CharacterPart final : public ComponentOf<CharacterPart> {
public:
    unsigned phases() const override { return 0; }
};

} // namespace tv
