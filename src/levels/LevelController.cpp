/*
 * Finds the traffic car tied to a move in the start or stop list and starts or brakes it; a move
 * outside the list or an empty entry does nothing.
 */
#include "levels/LevelController.h"

namespace tv {

ObstacleCarPathMooving* LevelController::entry(const std::vector<Ref<ObstacleCarPathMooving>>& list,
                                               int move) {
    if (list.empty() || move < 0 || move >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<size_t>(move)].get();
}

void LevelController::CheckObstacleCarPath(int MoveCount) {
    if (ObstacleCarPathMooving* car = entry(obstacleCarPathMoovingsMove, MoveCount))
        car->StartMove();
}

void LevelController::StopObstacleCarPath(int MoveCount) {
    if (ObstacleCarPathMooving* car = entry(obstacleCarPathMoovingsStop, MoveCount))
        car->BrakesEnabled();
}

} // namespace tv
