#pragma once
// One coin of the money effects: it bursts from its laid-out place to its
// scatter point, then flies to the counter, closing a fixed share of the
// remaining distance every physics step. The coin, its moving part and both
// targets are interface objects; positions are compared on the screen
// (reference pixels of their canvases, which all cover the window alike).
// A coin that has reached the counter hides until its next start.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace tv {

class MoneyEffect final : public ComponentOf<MoneyEffect> {
public:
    Ref<Object> MoneyNode;
    Ref<Object> MoneyPos;
    Ref<Object> MainMoneyPosPanel;
    // Share of the way closed per physics step.
    float Speed = 0.12f;
    Ref<Object> MoveTranform;
    float realSpeed = 0.0f;

    // Back at its start, bound for its scatter point, a little faster or slower than the others.
    void StartEffect();
    // Off to the counter.
    void SetPos();

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }

    // Where an interface object's pivot stands on its canvas, in reference
    // pixels, for a window of that size; rotation and scale are left out.
    static glm::vec2 CanvasPoint(const Object& object, glm::vec2 screenSize);
};

} // namespace tv
