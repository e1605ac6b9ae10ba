#pragma once
// The publisher's analytics: the game's play events.

#include <string>
#include <vector>

namespace tv {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void gameplayStarted() = 0;
    virtual void mainMenuLoaded() = 0;
    // Levels are numbered from 1.
    virtual void levelStarted(int level) = 0;
    virtual void levelCompleted() = 0;
    // Reasons "Oops", "Fail", "Leave"; the level number as a progress value.
    virtual void levelFailed(const std::string& reason, float progress) = 0;
    // "NewScoreRecord", "BuyCar", "BuyColor", "UnlockCar"; the first
    // dimension carries the value, unused dimensions are empty.
    virtual void designEvent(const std::string& name, const std::vector<std::string>& dimensions) = 0;
};

} // namespace tv
