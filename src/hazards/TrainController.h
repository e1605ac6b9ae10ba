#pragma once
// A train that runs along its track from Pos1 to Pos2 and starts over, for
// ever. The track is its parent: the train runs along the parent's z axis.

#include "platform/core/Component.h"

namespace tv {

class RigidBody;

class TrainController final : public ComponentOf<TrainController> {
public:
    // The train.
    Ref<Object> ObjectToMove;
    Ref<RigidBody> ObjectRb;
    // Units per second.
    float Speed = 0.0f;
    Ref<Object> Pos1;
    Ref<Object> Pos2;

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }
};

} // namespace tv
