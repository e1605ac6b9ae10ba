/*
 * Looks up each tuning value by handing RemoteVariables a fixed key together with its built-in
 * default. Nothing is cached here, so each call asks the service again. Integers are returned as
 * the service gives them, without applying the range in IntKey, and lists are returned as unparsed
 * text; MainConfig does both checks when it loads its record.
 */
#include "tuning/DVR.h"

#include "platform/services/RemoteVariables.h"

namespace tv {

// Levels 0 to 34 once, then 30 to 34 three more times, 50 entries in all. The pieces join into one
// text, so the comma ending each piece is needed: without it 24 and 25 would merge into 2425.
const char* const DVR::DefaultLevelsSequence =
    "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
    "25,26,27,28,29,30,31,32,33,34,30,31,32,33,34,30,31,32,33,34,30,"
    "31,32,33,34";
// One price per entry, in order: nine here and twelve in the colour list below, the first of each
// being 0.
const char* const DVR::DefaultCarCosts = "0,750,1200,1800,2700,3600,4500,5400,6300";
const char* const DVR::DefaultColorCosts = "0,300,300,600,600,600,900,900,900,1200,1200,1200";
// The keys copy the text pointers, so they are defined after the texts.
const DVR::TextKey DVR::LevelsSequenceKey{"S_LEVELS_SEQUENCE", DefaultLevelsSequence};
const DVR::TextKey DVR::CarCostsKey{"S_ECONOMY_CAR_COSTS", DefaultCarCosts};
const DVR::TextKey DVR::ColorCostsKey{"S_ECONOMY_COLOR_COSTS", DefaultColorCosts};

// A caller that uses this directly has to check the range itself; the default 600 replaces a
// missing value, not an odd one.
int32_t DVR::EconomyHeartsRecoveryTimeSeconds(RemoteVariables& remote) {
    return remote.getInt(HeartsRecoveryTimeSeconds.key, HeartsRecoveryTimeSeconds.builtIn);
}

int32_t DVR::EconomyLevelRewardDefault(RemoteVariables& remote) {
    return remote.getInt(LevelRewardDefault.key, LevelRewardDefault.builtIn);
}

int32_t DVR::EconomyLevelRewardAds(RemoteVariables& remote) {
    return remote.getInt(LevelRewardAds.key, LevelRewardAds.builtIn);
}

int32_t DVR::EconomyCancelMoveCost(RemoteVariables& remote) {
    return remote.getInt(CancelMoveCost.key, CancelMoveCost.builtIn);
}

int32_t DVR::EconomyGarrageRvReward(RemoteVariables& remote) {
    return remote.getInt(GarrageRvReward.key, GarrageRvReward.builtIn);
}

int32_t DVR::EconomyFreeCancelMoveCounter(RemoteVariables& remote) {
    return remote.getInt(FreeCancelMoveCounter.key, FreeCancelMoveCounter.builtIn);
}

int32_t DVR::EconomyRoadmapRvReward(RemoteVariables& remote) {
    return remote.getInt(RoadmapRvReward.key, RoadmapRvReward.builtIn);
}

int32_t DVR::EconomyHeartCost(RemoteVariables& remote) {
    return remote.getInt(HeartCost.key, HeartCost.builtIn);
}

// The switches have no range, so the service's answer is final.
bool DVR::InterstitialAds(RemoteVariables& remote) {
    return remote.getBool(InterstitialAdsKey.key, InterstitialAdsKey.builtIn);
}

int32_t DVR::TimerInterstitalSeconds(RemoteVariables& remote) {
    return remote.getInt(TimerInterstital.key, TimerInterstital.builtIn);
}

int32_t DVR::InterstitalSecondsAfterRv(RemoteVariables& remote) {
    return remote.getInt(InterstitalAfterRv.key, InterstitalAfterRv.builtIn);
}

int32_t DVR::FirstIsLevelIndex(RemoteVariables& remote) {
    return remote.getInt(FirstIsLevel.key, FirstIsLevel.builtIn);
}

bool DVR::IsRetryLevel(RemoteVariables& remote) {
    return remote.getBool(RetryLevelKey.key, RetryLevelKey.builtIn);
}

bool DVR::IsLevelStart(RemoteVariables& remote) {
    return remote.getBool(LevelStartKey.key, LevelStartKey.builtIn);
}

bool DVR::IsLevelComplete(RemoteVariables& remote) {
    return remote.getBool(LevelCompleteKey.key, LevelCompleteKey.builtIn);
}

int32_t DVR::EconomyUnlockPercent(RemoteVariables& remote) {
    return remote.getInt(UnlockPercent.key, UnlockPercent.builtIn);
}

// The text may be malformed or name unknown levels; it has to pass through ParseIntList and a
// range check before use.
std::string DVR::LevelsSequence(RemoteVariables& remote) {
    return remote.getString(LevelsSequenceKey.key, LevelsSequenceKey.builtIn);
}

std::string DVR::EconomyCarCosts(RemoteVariables& remote) {
    return remote.getString(CarCostsKey.key, CarCostsKey.builtIn);
}

// MainConfig stores this list as SkinCosts.
std::string DVR::EconomyColorCosts(RemoteVariables& remote) {
    return remote.getString(ColorCostsKey.key, ColorCostsKey.builtIn);
}

} // namespace tv
