/*
 * Drives a car along a route by moving a distance forward on each physics step, placing a guide
 * object at that distance and pushing the car's body along the guide's heading. Starting, braking
 * and stopping also show or hide the route markers.
 */
#include "hazards/ObstacleCarPathMooving.h"

#include "hazards/BodyDrive.h"
#include "hazards/RouteMarkerLink.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace tv {

// The markers' holder is the first child of the path object; the result is null without a path or
// a child.
Object* ObstacleCarPathMooving::markers() const {
    if (!Path)
        return nullptr;
    Node* holder = Path->node().child(0);
    return holder ? &holder->object() : nullptr;
}

bool ObstacleCarPathMooving::markersShown() const {
    const Object* holder = markers();
    return holder && holder->activeSelf();
}

void ObstacleCarPathMooving::StartMove() {
    if (Crash || IsMove)
        return;
    IsMove = true;
    showMarkers(true);
}

// Sets Crash as well, so StartMove() does nothing from then on while that flag stays set.
void ObstacleCarPathMooving::StopMove() {
    Crash = true;
    IsMove = false;
    showMarkers(false);
}

void ObstacleCarPathMooving::BrakesEnabled() {
    BrakeBool = true;
    showMarkers(false);
}

void ObstacleCarPathMooving::showMarkers(bool visible) {
    if (Object* holder = markers())
        holder->setActive(visible);
}

void ObstacleCarPathMooving::placeMover() {
    if (!Path || !PathMover)
        return;
    const VertexPath::Pose pose = Path->poseAtDistance(Position, EndOfPath::Loop);
    PathMover->node().setPositionAndRotation(pose.point, pose.rotation);
}

// Markers are created under the holder before it is hidden, so one switch covers them all.
void ObstacleCarPathMooving::onCreate() {
    placeMover();
    Object* holder = markers();
    if (holder && PathElement && world()) {
        for (int i = 0; i < kMarkerCount; ++i) {
            Object* marker = world()->instantiate(*PathElement, &holder->node());
            if (auto* link = marker->getComponent<RouteMarkerLink>()) {
                link->Initialization(Path.get(), kMarkerSpeed, i, kMarkerCount, this);
                link->SetupPath();
            }
        }
    }
    // The route shows once the car starts.
    showMarkers(false);
}

void ObstacleCarPathMooving::physicsStep(float /*dt*/) {
    if (!IsMove || !Path)
        return;
    // Speed is a distance per step and not per second, as the time step is ignored.
    Position += Speed;
    const float length = Path->length();
    // A car that ran off the end of its route is left as it is.
    if (Position >= length)
        return;
    if (Position > length - kBrakeZone)
        BrakeBool = true;
    if (BrakeBool) {
        // With a speed of 0.3 and brakes of 0.125 the car passes 0.175 and 0.05 and stops on the
        // third step.
        Speed -= Brakes;
        if (Speed < 0.0f) {
            Speed = 0.0f;
            IsMove = false;
            showMarkers(false);
            if (CarBody)
                CarBody->setVelocity(glm::vec3(0.0f));
        }
    }
    placeMover();
    if (!CarBody)
        return;
    if (PathMover)
        driveBody(*CarBody, PathMover->node().forward() * Speed * Gane);
    if (Rotater)
        CarBody->moveRotation(Rotater->node().rotation());
}

} // namespace tv
