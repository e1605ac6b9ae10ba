/*
 * Runs a marker along the road-map path and has the car's body chase it. Initizalization sets the
 * start and the stop and spawns the car, SetMove starts the drive, and physicsStep advances
 * Position until the speed drops below zero. Speed is added once per step without the time step,
 * so the drive depends on the physics rate.
 */
#include "roadmap/RoadMapCarMoover.h"

#include "driving/CarController.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "profile/Profile.h"
#include "roadmap/MapMoover.h"

namespace tv {

void RoadMapCarMoover::placeOnPath(Object* o, float distance) const {
    if (!o || !roadMapPath)
        return;
    o->node().setPositionAndRotation(roadMapPath->pointAtDistance(distance, EndOfPath::Loop),
                                     roadMapPath->rotationAtDistance(distance, EndOfPath::Loop));
}

void RoadMapCarMoover::Initizalization(float newCarPos, float newMovePointPos, const Object* CarObject) {
    // Both distances are set back by DistanceToStop: with 4.5, points at 100 and 140 give a start
    // at 95.5 and a stop at 135.5.
    Position = newCarPos - DistanceToStop;
    placeOnPath(CarTransform.get(), Position);
    placeOnPath(CarMoover.get(), Position);
    MovePointPosition = newMovePointPos - DistanceToStop;
    placeOnPath(CarMovePoint.get(), MovePointPosition);

    // The car's holder, the marker and the stop are already placed by now, so they are right even
    // when no car is spawned.
    if (!CarObject || !CarTransform || CarTransform->node().childCount() == 0 || !world())
        return;
    Object* car = world()->instantiate(*CarObject, CarTransform->node().child(0));
    carController = car->getComponent<CarController>();
    if (carController) {
        carController->DisableNotGamePlayedElements();
        // Unlike a display car it drives: its body chases the marker.
        if (carController->MyBody)
            carController->MyBody->setKinematic(false);
        carController->SetupLamp(Profile::PlayerLampIndex);
        carController->SetupSkin(Profile::PlayerColorIndex);
    }
    if (mapMoover)
        mapMoover->SetCarTransform(car);
}

void RoadMapCarMoover::SetMove() {
    IsMove = true;
    EffectDone1 = false;
    EffectDone2 = false;
    if (carController)
        carController->IsMove = true;
}

void RoadMapCarMoover::physicsStep(float) {
    if (!IsMove)
        return;
    // Measured before this step's move. From rest the speed runs 0.004, 0.008, 0.012 and so on;
    // from 7 units left, each step takes off 0.0045.
    const float remaining = MovePointPosition - Position;
    if (remaining > 7.0f)
        Speed += EffectAcceleration;
    else
        Speed -= EffectBrakes;
    if (Speed < 0.0f) {
        // It stops where it is, short of or past the stop.
        Speed = 0.0f;
        // The rest of this step still runs, so the car gets one last MoveVoid with speed 0 before
        // the steps stop.
        IsMove = false;
    }
    // The two flags are not exclusive: at 2 units left both are set. They stay set after the stop,
    // until the next SetMove.
    if (remaining < 10.0f)
        EffectDone1 = true;
    if (remaining < 3.0f)
        EffectDone2 = true;
    Position += Speed;
    placeOnPath(CarMoover.get(), Position);
    if (carController)
        carController->MoveVoid(CarMoover.get(), Speed * carController->RbRoadMapGane,
                                CarRotateTransform.get());
}

} // namespace tv
