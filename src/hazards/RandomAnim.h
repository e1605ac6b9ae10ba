#pragma once
// Starts its object's looping animation at a random point of its cycle, so
// that copies of one decoration move out of step.

#include "platform/core/Component.h"

namespace tv {

class Animator;

class RandomAnim final : public ComponentOf<RandomAnim> {
public:
    static constexpr const char* kCycle = "Cycle";

    // Its own object's animator.
    Ref<Animator> animator;

    void onCreate() override;
    unsigned phases() const override { return 0; }
};

} // namespace tv
