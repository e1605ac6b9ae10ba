#pragma once
// A test aid: its body is moved onto a target node every physics step until
// it touches a static obstacle. Nothing in the game uses it.

#include "platform/core/Component.h"

namespace tv {

class RigidBody;

class TestMovePosition final : public ComponentOf<TestMovePosition> {
public:
    Ref<Object> MovePos;
    bool IsMove = false;
    Ref<RigidBody> body;

    void onCreate() override { IsMove = true; }
    void physicsStep(float dt) override;
    void onContactBegin(const Collision& collision) override;
    unsigned phases() const override { return kPhysicsStep; }
};

} // namespace tv
