#pragma once
// What a traffic car asks of the route markers it lays along its route. The
// markers belong to the path input, which sits above the hazards; their
// component implements this.

#include "platform/core/Component.h"

#include <cstdint>

namespace tv {

class BezierPathComponent;
class ObstacleCarPathMooving;

class RouteMarkerLink : public Component {
public:
    // Marker newIndex of newCount on newPath, running at newSpeed units per
    // second and shown only ahead of newCar.
    virtual void Initialization(BezierPathComponent* newPath, float newSpeed, int32_t newIndex,
                                int32_t newCount, ObstacleCarPathMooving* newCar) = 0;
    // Places the marker at its start distance.
    virtual void SetupPath() = 0;
};

} // namespace tv
