/*
 * Keeps an obstacle car's wheels, lamps and bump reaction going. onCreate starts a short timer
 * during which contacts are ignored, and physicsStep copies wheel poses from the colliders to the
 * visual nodes. After the timer, a contact with another car goes from onContactBegin to Collision,
 * which stops the mover the car has or, with none, starts the endless lamp routine. Both ways of
 * starting the lamps share IsSignal, so only one blinking loop begins.
 */
#include "hazards/StaticCarController.h"

#include "common/ScreenKit.h"
#include "common/Vocabulary.h"
#include "hazards/CarCircleDrifter.h"
#include "hazards/DynamicMover.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/services/Random.h"

namespace tv {

bool StaticCarController::lampsShown() const {
    for (const Ref<Object>& lamp : SignalLamp)
        if (lamp && lamp->activeSelf())
            return true;
    return false;
}

void StaticCarController::IsMoveObject(DynamicMover* newDynamicMoover) {
    dynamicMover = newDynamicMoover;
    IsMove = true;
}

// The first case that fits wins, so a car marked IsMove never falls through to the lamps, even
// when its dynamicMover is null.
void StaticCarController::Collision() {
    if (IsMove) {
        if (dynamicMover)
            dynamicMover->StopMove();
    } else if (obstacleCarPathMooving) {
        obstacleCarPathMooving->StopMove();
    } else if (circleDrifter) {
        circleDrifter->StopMove();
    } else if (!IsSignal) {
        IsSignal = true;
        startRoutine("SignalIE", SignalIE());
    }
}

void StaticCarController::onCreate() {
    startRoutine("InitIE", InitIE());
    if (StartSignal) {
        // Set before the random wait begins, so a bump during that wait does not start a second
        // SignalIE.
        IsSignal = true;
        startRoutine("StartSignalIE", StartSignalIE());
    }
}

void StaticCarController::onStart() {
    // The body is fitted when the level is dressed, after the car appeared.
    if (!rb)
        return;
    rb->setCenterOfMass(glm::vec3(0.0f));
    // A parked car that stands still sleeps until a car bumps it; cars that
    // drive keep their wheels working.
    if (!IsMove && !obstacleCarPathMooving && !circleDrifter)
        rb->setSleepThreshold(RestSleepThreshold);
}

Routine StaticCarController::InitIE() {
    co_await WaitSeconds{kInitDelay};
    InitializationBool = true;
    stopRoutine("InitIE");
}

Routine StaticCarController::StartSignalIE() {
    Random* random = engine().services().random;
    // Without a random service the wait is zero seconds.
    co_await WaitSeconds{random ? random->range(0.0f, kSignalStartDelay) : 0.0f};
    startRoutine("SignalIE", SignalIE());
    stopRoutine("StartSignalIE");
}

Routine StaticCarController::SignalIE() {
    for (;;) {
        showLamps(true);
        co_await WaitSeconds{kSignalHalfPeriod};
        showLamps(false);
        co_await WaitSeconds{kSignalHalfPeriod};
    }
}

void StaticCarController::showLamps(bool shown) {
    for (const Ref<Object>& lamp : SignalLamp)
        setActive(lamp, shown);
}

void StaticCarController::physicsStep(float /*dt*/) {
    // Stops at the end of the shorter list, so five nodes and four colliders move four wheels.
    for (size_t i = 0; i < wheelsNodes.size() && i < wheelColliders.size(); ++i) {
        if (!wheelsNodes[i] || !wheelColliders[i])
            continue;
        glm::vec3 position;
        glm::quat rotation;
        wheelColliders[i]->getWorldPose(position, rotation);
        wheelsNodes[i]->node().setPositionAndRotation(position, rotation);
    }
}

void StaticCarController::onContactBegin(const ::tv::Collision& collision) {
    if (!InitializationBool || !collision.other)
        return;
    // An empty optional differs from both tags, so a contact without a known tag returns here too.
    if (const std::optional<Tag> other = tagOf(collision.otherTag);
        other != Tag::StaticCar && other != Tag::PlayerCar)
        return;
    CollisionNode = collision.other;
    Collision();
}

} // namespace tv
