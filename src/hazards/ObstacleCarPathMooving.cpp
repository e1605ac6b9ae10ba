#include "hazards/ObstacleCarPathMooving.h"

#include "platform/core/Object.h"

namespace tv {

void ObstacleCarPathMooving::StartMove() {
    if (Crash || IsMove)
        return;
    IsMove = true;
    showMarkers(true);
}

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
    if (!Path)
        return;
    if (Node* markers = Path->node().child(0))
        markers->object().setActive(visible);
}

} // namespace tv
