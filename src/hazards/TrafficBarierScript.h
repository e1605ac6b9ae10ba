#pragma once
// A traffic barrier whose arm swings by its animator's clip. Where the clip
// says so (its "StopAnim" event) the arm pauses for Timer seconds; barriers
// of one level start their cycles at random points, so they swing out of
// step.

#include "platform/core/Component.h"
#include "platform/ui/Animator.h"

namespace tv {

class TrafficBarierScript final : public ComponentOf<TrafficBarierScript>, public AnimationEventReceiver {
public:
    // Pauses asked for in the first half second are ignored.
    static constexpr float kInitDelay = 0.5f;
    // The animator's float that starts the swing at a point of its cycle.
    static constexpr const char* kCycleOffset = "CycleOffset";
    // The clip's event at the point where the arm pauses.
    static constexpr const char* kStopAnimEvent = "StopAnim";

    // Pause length, seconds.
    float Timer = 3.0f;
    Ref<Animator> animator;
    bool Initialization = false;

    // Starts a pause; the animation calls it.
    void StopAnim();
    bool paused() const { return isRoutineRunning("Cooldown"); }

    void onCreate() override;
    void onAnimationEvent(const std::string& function) override;
    unsigned phases() const override { return 0; }

private:
    Routine InitializationIE();
    Routine Cooldown();
};

// Marks a barrier: the post of a traffic barrier, a barricade that topples.
class BarrierController final : public ComponentOf<BarrierController> {
public:
    unsigned phases() const override { return 0; }
};

} // namespace tv
