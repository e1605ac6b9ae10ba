#pragma once
// A lane on which one car at a time, picked at random from a set, drives
// from Pos1 to Pos2 and is replaced by another; never the same car twice in
// a row. Bumping the running car stops the lane for good.

#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace tv {

class RigidBody;
class StaticCarController;

class DynamicMover final : public ComponentOf<DynamicMover> {
public:
    std::vector<Ref<StaticCarController>> staticCarControllers;
    // The lane's cars (at least two) and their bodies, same order.
    std::vector<Ref<Object>> ObjectToMove;
    std::vector<Ref<RigidBody>> ObjectRb;
    Ref<Object> Pos1;
    Ref<Object> Pos2;
    // Units per second.
    float Speed = 0.0f;
    int32_t ObjectIndex = 0;
    // The mover the cars are registered with: this one.
    Ref<DynamicMover> dynamicMover;
    bool IsMove = false;

    // The lane stops for good.
    void StopMove() { IsMove = false; }

    void onCreate() override;
    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }

private:
    int32_t draw(int32_t count) const;
    // Hides every car and shows another one than the current.
    void chooseObject();
};

} // namespace tv
