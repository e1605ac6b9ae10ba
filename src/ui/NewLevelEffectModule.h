#pragma once
// The road map's level-marker drop: lowers a lifted holder back to local
// height 0 by Speed per physics step.

#include "platform/core/Component.h"

namespace tv {

class NewLevelEffectModule final : public ComponentOf<NewLevelEffectModule> {
public:
    float Speed = 0.05f;
    Ref<Object> Holder;
    bool IsMove = false;
    float Y = 0.0f;

    bool isMove() const { return IsMove; }

    void SetHolder(Object* newHolder);

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }
};

} // namespace tv
