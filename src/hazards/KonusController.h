#pragma once
// A traffic cone: a light body that tumbles when a car knocks it, standing
// at a random heading.

#include "platform/core/Component.h"

namespace tv {

class RigidBody;

class KonusController final : public ComponentOf<KonusController> {
public:
    Ref<RigidBody> Rb;
    Ref<Object> MyNode;

    void onCreate() override;
    unsigned phases() const override { return 0; }
};

// Marks the holder the cones of a level are laid out under.
class KonusSpawnHelper final : public ComponentOf<KonusSpawnHelper> {
public:
    unsigned phases() const override { return 0; }
};

} // namespace tv
