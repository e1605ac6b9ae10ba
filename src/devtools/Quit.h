#pragma once
// Quits the application when the back key (Escape on a desktop) goes down.

#include "platform/core/Component.h"

namespace tv {

class Quit final : public ComponentOf<Quit> {
public:
    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }
};

} // namespace tv
