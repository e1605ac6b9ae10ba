#pragma once
// Spins its node at a constant rate, in its own space (a bonus pickup, a fan).

#include "platform/core/Component.h"

namespace tv {

class Rotater final : public ComponentOf<Rotater> {
public:
    // Euler degrees per physics step.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }
};

} // namespace tv
