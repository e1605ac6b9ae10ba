#pragma once
// The game's typed accessors of its remote variables. Each asks the service for
// its fixed key and gives the built-in default the service answers (and keeps)
// when it holds no value for the key.

#include "tuning/TuningLimits.h"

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

    // An integer key with its built-in default and the range the game holds it
    // to; a value outside the range gives way to the default.
    struct IntKey {
        const char* key;
        int32_t builtIn;
        tuning_limits::IntRange range;
    };
    static constexpr IntKey HeartsRecoveryTimeSeconds{"I_ECONOMY_HEARTS_RECOVERY_TIME_SECONDS", 600,
                                                      tuning_limits::kHeartsSpawnTime};
    static constexpr IntKey LevelRewardDefault{"I_ECONOMY_LEVEL_REWARD_DEFAULT", 100, tuning_limits::kAmount};
    static constexpr IntKey LevelRewardAds{"I_ECONOMY_LEVEL_REWARD_ADS", 300, tuning_limits::kAmount};
    static constexpr IntKey CancelMoveCost{"I_ECONOMY_CANCEL_MOVE_COST", 50, tuning_limits::kAmount};
    static constexpr IntKey GarrageRvReward{"I_ECONOMY_GARRAGE_RV_REWARD", 100, tuning_limits::kAmount};
    static constexpr IntKey FreeCancelMoveCounter{"I_ECONOMY_FREE_CANCEL_MOVE_COUNTER", 3,
                                                  tuning_limits::kFreeUndos};
    static constexpr IntKey RoadmapRvReward{"I_ECONOMY_ROADMAP_RV_REWARD", 150, tuning_limits::kAmount};
    static constexpr IntKey HeartCost{"I_ECONOMY_HEART_COST", 500, tuning_limits::kAmount};
    static constexpr IntKey TimerInterstital{"I_TIMER_INTERSTITAL_SECONDS", 60,
                                             tuning_limits::kPacingSeconds};
    static constexpr IntKey InterstitalAfterRv{"I_INTERSTITAL_SECONDS_AFTER_RV", 90,
                                               tuning_limits::kPacingSeconds};
    static constexpr IntKey FirstIsLevel{"I_FIRST_IS_LEVEL_INDEX", 4, tuning_limits::kLevelIndex};
    static constexpr IntKey UnlockPercent{"I_ECONOMY_UNLOCK_PERCENT", 25, tuning_limits::kPercent};

    struct BoolKey {
        const char* key;
        bool builtIn;
    };
    static constexpr BoolKey InterstitialAdsKey{"B_INTERSTITIAL_ADS", false};
    static constexpr BoolKey RetryLevelKey{"B_IS_RETRY_LEVEL", true};
    static constexpr BoolKey LevelStartKey{"B_IS_LEVEL_START", false};
    static constexpr BoolKey LevelCompleteKey{"B_IS_LEVEL_COMPLETE", true};

    // Built-in defaults of the lists, also the fallback for a list that cannot be parsed.
    static const char* const DefaultLevelsSequence;
    static const char* const DefaultCarCosts;
    static const char* const DefaultColorCosts;
    // A comma-separated list of integers.
    struct TextKey {
        const char* key;
        const char* builtIn;
    };
    static const TextKey LevelsSequenceKey;
    static const TextKey CarCostsKey;
    static const TextKey ColorCostsKey;
};

} // namespace tv
