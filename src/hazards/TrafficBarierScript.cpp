/*
 * Restarts the animator's current state from a random offset at creation, then leaves the pauses
 * to the clip's own event. onAnimationEvent passes that event to StopAnim, which starts Cooldown
 * once the initial delay is over.
 */
#include "hazards/TrafficBarierScript.h"

#include "platform/core/Engine.h"
#include "platform/services/Random.h"

namespace tv {

void TrafficBarierScript::onCreate() {
    Random* random = engine().services().random;
    if (animator) {
        animator->SetFloat(kCycleOffset, random ? random->range(0.0f, 1.0f) : 0.0f);
        // The animator entered its swing when it appeared: start it again from the offset.
        animator->Play(animator->currentState());
    }
    startRoutine("InitializationIE", InitializationIE());
}

Routine TrafficBarierScript::InitializationIE() {
    co_await WaitSeconds{kInitDelay};
    Initialization = true;
    stopRoutine("InitializationIE");
}

void TrafficBarierScript::StopAnim() {
    if (!Initialization)
        return;
    startRoutine("Cooldown", Cooldown());
}

// Speed 0 holds the arm in its present pose for Timer seconds, and speed 1 lets the swing go on
// from there.
Routine TrafficBarierScript::Cooldown() {
    if (animator)
        animator->setSpeed(0.0f);
    co_await WaitSeconds{Timer};
    if (animator)
        animator->setSpeed(1.0f);
    stopRoutine("Cooldown");
}

void TrafficBarierScript::onAnimationEvent(const std::string& function) {
    if (function == kStopAnimEvent)
        StopAnim();
}

} // namespace tv
