#pragma once
// The description of one level, on the root of its template: one player path
// per car in move order, the guide to each spot, the parking manoeuvre and
// bonus of each move, the traffic cars tied to moves, and the target times.

#include "common/Vocabulary.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace tv {

class LevelController : public ComponentOf<LevelController> {
public:
    using ParkingType = tv::ParkingType;
    enum class SettingsType : int32_t { Usual = 0, Energy = 1, Gas = 2 };

    // Node of path i is car i's start pose; the number of paths is the number of cars.
    std::vector<Ref<BezierPathComponent>> PlayerPaths;
    std::vector<Ref<BezierPathComponent>> MovesToParking;
    std::vector<ParkingType> ParkingTypes;
    std::vector<SettingsType> SettingsTypes;
    // Empty, or one per move (an entry may be empty).
    std::vector<Ref<ObstacleCarPathMooving>> obstacleCarPathMoovingsMove;
    std::vector<Ref<ObstacleCarPathMooving>> obstacleCarPathMoovingsStop;
    int32_t BeatTime = 0;
    int32_t TimeForLevel = 10;
    bool IsUndergroundParking = false;

    const std::vector<Ref<BezierPathComponent>>& playerPaths() const { return PlayerPaths; }
    const std::vector<Ref<BezierPathComponent>>& movesToParking() const { return MovesToParking; }
    const std::vector<ParkingType>& parkingTypes() const { return ParkingTypes; }
    const std::vector<SettingsType>& settingsTypes() const { return SettingsTypes; }
    int32_t bestTime() const { return BeatTime; }
    int32_t timeForLevel() const { return TimeForLevel; }
    bool isUndergroundParking() const { return IsUndergroundParking; }

    // Starts the traffic car tied to the start of this move, if any.
    void CheckObstacleCarPath(int MoveCount);
    // Brakes the traffic car tied to the parking of this move, if any.
    void StopObstacleCarPath(int MoveCount);

    unsigned phases() const override { return 0; }

private:
    static ObstacleCarPathMooving* entry(const std::vector<Ref<ObstacleCarPathMooving>>& list, int move);
};

} // namespace tv
