#pragma once
// Every obstacle car of a level: parked, in traffic, circling or carried by
// a lane. It keeps its visual wheels on its physics wheels, can blink its
// signal lamps, and reacts to a bump by another car: a moving obstacle car
// stops moving for good, a parked one starts blinking its hazard lamps.

#include "platform/core/Component.h"

#include <vector>

namespace tv {

class CarCircleDrifter;
class DynamicMover;
class ObstacleCarPathMooving;
class RigidBody;
class WheelCollider;

class StaticCarController final : public ComponentOf<StaticCarController> {
public:
    // Contacts count this long after the car appears.
    static constexpr float kInitDelay = 0.1f;
    // Cars that blink from the start wait up to this long, so neighbours blink out of step.
    static constexpr float kSignalStartDelay = 0.4f;
    // Lamps on, then off, for this long each.
    static constexpr float kSignalHalfPeriod = 0.33f;

    Ref<RigidBody> rb;
    // Visual wheels, one per physics wheel, same order.
    std::vector<Ref<Object>> wheelsNodes;
    std::vector<Ref<WheelCollider>> wheelColliders;
    bool StartSignal = false;
    Ref<ObstacleCarPathMooving> obstacleCarPathMooving;
    Ref<CarCircleDrifter> circleDrifter;
    bool InitializationBool = false;
    // The car belongs to a lane.
    bool IsMove = false;
    Ref<DynamicMover> dynamicMover;
    Ref<Object> CollisionNode;
    std::vector<Ref<Object>> SignalLamp;
    bool IsSignal = false;
    // Slower than this (units per second) for half a second, a parked car
    // falls asleep.
    float RestSleepThreshold = 0.01f;

    bool isMove() const { return IsMove; }
    // Whether the lamps are lit at this moment.
    bool lampsShown() const;

    // A lane registers itself with each of its cars when it starts.
    void IsMoveObject(DynamicMover* newDynamicMoover);
    // The reaction to a bump by another car.
    void Collision();

    void onCreate() override;
    void onStart() override;
    void physicsStep(float dt) override;
    void onContactBegin(const ::tv::Collision& collision) override;
    unsigned phases() const override { return kPhysicsStep; }

private:
    Routine InitIE();
    Routine StartSignalIE();
    Routine SignalIE();
    void showLamps(bool shown);
};

} // namespace tv
