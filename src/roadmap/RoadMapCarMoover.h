#pragma once
// The player's own car on the road map. It stands DistanceToStop before the
// current level's point; after a won level it drives along the road towards
// the next one: a marker runs along the road-map path each physics step,
// speeding up until 7 units remain and braking after, and the car's body
// chases it. The two flags tell the celebration how close the car has come.

#include "common/RoadMapLinks.h"

namespace tv {

class BezierPathComponent;
class CarController;
class MapMoover;

class RoadMapCarMoover final : public ComponentOf<RoadMapCarMoover, RoadMapCarLink> {
public:
    Ref<MapMoover> mapMoover;
    Ref<BezierPathComponent> roadMapPath;
    // Path distance between the car and the point it stands before.
    float DistanceToStop = 4.5f;
    // Its first child holds the spawned car.
    Ref<Object> CarTransform;
    // The marker the car chases, placed on the path every physics step.
    Ref<Object> CarMoover;
    // What the car body turns to; it rides on the marker.
    Ref<Object> CarRotateTransform;
    // Where the car is to stop.
    Ref<Object> CarMovePoint;
    Ref<CarController> carController;
    float Position = 0.0f;
    float MovePointPosition = 0.0f;
    // Path distance per physics step.
    float Speed = 0.0f;
    float EffectAcceleration = 0.004f;
    float EffectBrakes = 0.0045f;
    bool IsMove = false;
    // Within 10 and within 3 path units of the stop.
    bool EffectDone1 = false;
    bool EffectDone2 = false;

    bool isMove() const override { return IsMove; }
    bool effectDone1() const override { return EffectDone1; }
    bool effectDone2() const override { return EffectDone2; }

    // Places the car, wearing the player's colour and lamp, and aims it at the next stop.
    void Initizalization(float newCarPos, float newMovePointPos, const Object* CarObject) override;
    void SetMove() override;

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }

private:
    void placeOnPath(Object* o, float distance) const;
};

} // namespace tv
