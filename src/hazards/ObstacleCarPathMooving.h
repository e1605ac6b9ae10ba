#pragma once
// A traffic car that drives once along its route when a move starts: route
// markers run ahead of it, it brakes when the move's car parks or in the last
// stretch of its route, and a bump stops it for good. Movement is counted per
// physics step.

#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Component.h"

namespace tv {

class RigidBody;

class ObstacleCarPathMooving : public ComponentOf<ObstacleCarPathMooving> {
public:
    // Markers laid along the route, and their speed in units per second.
    static constexpr int kMarkerCount = 15;
    static constexpr float kMarkerSpeed = 2.0f;
    // The last stretch of every route is a braking zone.
    static constexpr float kBrakeZone = 2.7f;

    // Distance advanced per physics step, world units.
    float Speed = 0.0f;
    // The route; its first child holds the route markers.
    Ref<BezierPathComponent> Path;
    // Placed on the route at Position every step.
    Ref<Object> PathMover;
    Ref<RigidBody> CarBody;
    // Gain from Speed to the body's velocity (units per second).
    float Gane = 0.0f;
    // The body turns to this node's rotation.
    Ref<Object> Rotater;
    // Speed lost per physics step while braking.
    float Brakes = 0.0f;
    // A route marker template (its component takes RouteMarkerLink's calls).
    Ref<Object> PathElement;
    // Stopped by a bump; never starts again.
    bool Crash = false;
    bool BrakeBool = false;
    bool IsMove = false;
    // Distance along the route.
    float Position = 0.0f;

    float carPosition() const { return Position; }
    // Whether the route markers are shown.
    bool markersShown() const;

    // Starts driving unless bumped or already driving; shows the markers.
    void StartMove();
    // Stops for good after a bump.
    void StopMove();
    // Brakes to a stop from where it is.
    void BrakesEnabled();

    void onCreate() override;
    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }

private:
    Object* markers() const;
    void showMarkers(bool visible);
    void placeMover();
};

} // namespace tv
