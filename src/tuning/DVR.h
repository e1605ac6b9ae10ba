#pragma once
// The game's typed accessors of its remote variables. Each asks the service for
// its fixed key and gives the built-in default the service answers (and keeps)
// when it holds no value for the key.

#include <cstdint>
#include <string>

namespace tv {

class RemoteVariables;

class DVR {
public:
    DVR() = delete;

    static int32_t EconomyHeartsRecoveryTimeSeconds(RemoteVariables& remote);
    static int32_t EconomyLevelRewardDefault(RemoteVariables& remote);
    static int32_t EconomyLevelRewardAds(RemoteVariables& remote);
    static int32_t EconomyCancelMoveCost(RemoteVariables& remote);
    static int32_t EconomyGarrageRvReward(RemoteVariables& remote);
    static int32_t EconomyFreeCancelMoveCounter(RemoteVariables& remote);
    static int32_t EconomyRoadmapRvReward(RemoteVariables& remote);
    static int32_t EconomyHeartCost(RemoteVariables& remote);
    static bool InterstitialAds(RemoteVariables& remote);
    static int32_t TimerInterstitalSeconds(RemoteVariables& remote);
    static int32_t InterstitalSecondsAfterRv(RemoteVariables& remote);
    static int32_t FirstIsLevelIndex(RemoteVariables& remote);
    static bool IsRetryLevel(RemoteVariables& remote);
    static bool IsLevelStart(RemoteVariables& remote);
    static bool IsLevelComplete(RemoteVariables& remote);
    static int32_t EconomyUnlockPercent(RemoteVariables& remote);
    static std::string LevelsSequence(RemoteVariables& remote);
    static std::string EconomyCarCosts(RemoteVariables& remote);
    static std::string EconomyColorCosts(RemoteVariables& remote);

    // Built-in defaults of the lists, also the fallback for a list that cannot be parsed.
    static const char* const DefaultLevelsSequence;
    static const char* const DefaultCarCosts;
    static const char* const DefaultColorCosts;
};

} // namespace tv
