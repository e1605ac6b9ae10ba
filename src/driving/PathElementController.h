#pragma once
// One route marker. On a player path the whole row shares one running
// distance, so the markers stay evenly spaced and flow towards the spot
// while the path is bent. On a traffic route each marker runs on its own and
// is shown only ahead of the traffic car.

#include "hazards/RouteMarkerLink.h"

#include <cstdint>

namespace tv {

class BezierPathComponent;
class MeshRenderer;
class ObstacleCarPathMooving;

class PathElementController final : public ComponentOf<PathElementController, RouteMarkerLink> {
public:
    Ref<BezierPathComponent> Path;
    // World units per second.
    float Speed = 0.0f;
    float MyDistanceTraveled = 0.0f;
    int32_t Index = 0;
    int32_t ElementCounts = 1;
    Ref<MeshRenderer> meshRenderer;
    // The traffic car whose route this marker shows; none on a player path.
    Ref<ObstacleCarPathMooving> obstacleCarPathMooving;
    // Where a player-path marker stands along the path.
    float MyPosition = 0.0f;

    void Initialization(BezierPathComponent* newPath, float newSpeed, int32_t newIndex, int32_t newCount,
                        ObstacleCarPathMooving* newCar) override;
    // Places the marker at its start distance.
    void SetupPath() override;
    // Puts a player-path marker back at MyPosition.
    void ResetPath();

    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    // The row's spacing: path length over the marker count.
    float spacing(float length) const;
    void placeAt(float distance);
};

} // namespace tv
