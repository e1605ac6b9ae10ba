#pragma once
// A traffic car that drives once along its route when a move starts and
// brakes when told. Holds the route and the start/brake state the level
// flow switches; the per-step driving joins later.

#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Component.h"

namespace tv {

class ObstacleCarPathMooving : public ComponentOf<ObstacleCarPathMooving> {
public:
    // Distance advanced per physics step, world units.
    float Speed = 0.0f;
    // The route; its first child holds the route markers.
    Ref<BezierPathComponent> Path;
    // Gain from Speed to the body's velocity (units per second).
    float Gane = 0.0f;
    // Speed lost per physics step while braking.
    float Brakes = 0.0f;
    // Stopped by a bump; never starts again.
    bool Crash = false;
    bool BrakeBool = false;
    bool IsMove = false;
    // Distance along the route.
    float Position = 0.0f;

    float carPosition() const { return Position; }

    // Starts driving unless bumped or already driving; shows the markers.
    void StartMove();
    // Stops for good after a bump.
    void StopMove();
    // Brakes to a stop from where it is.
    void BrakesEnabled();

    unsigned phases() const override { return 0; }

private:
    void showMarkers(bool visible);
};

} // namespace tv
