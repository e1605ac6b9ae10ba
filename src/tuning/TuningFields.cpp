/*
 * Holds the one table that ties each scalar's name to its member and its remote key, and lends it
 * out as a read-only view. Code that loops over it needs no list of fields of its own.
 */
#include "tuning/TuningFields.h"

namespace tv {

namespace {

using S = TuningScalars;

// Each row sets one pair of pointers and leaves the other null, which is how readers tell a number
// from a switch. Keys are held by address, so a row always sees the key's own range. Row order
// matters, as loops over the table follow it.
constexpr TuningScalar kScalars[] = {
    {.name = "HeartsSpawnTime", .number = &S::HeartsSpawnTime, .numberKey = &DVR::HeartsRecoveryTimeSeconds},
    {.name = "LevelReward", .number = &S::LevelReward, .numberKey = &DVR::LevelRewardDefault},
    {.name = "AdsReward", .number = &S::AdsReward, .numberKey = &DVR::LevelRewardAds},
    {.name = "OtmenaHodaCost", .number = &S::OtmenaHodaCost, .numberKey = &DVR::CancelMoveCost},
    {.name = "ShopRvReward", .number = &S::ShopRvReward, .numberKey = &DVR::GarrageRvReward},
    {.name = "OtmenaHodaFreeCounter",
     .number = &S::OtmenaHodaFreeCounter,
     .numberKey = &DVR::FreeCancelMoveCounter},
    {.name = "RoadMapOfferReward", .number = &S::RoadMapOfferReward, .numberKey = &DVR::RoadmapRvReward},
    {.name = "HeartsCost", .number = &S::HeartsCost, .numberKey = &DVR::HeartCost},
    {.name = "Interstitial_ads", .flag = &S::Interstitial_ads, .flagKey = &DVR::InterstitialAdsKey},
    {.name = "Timer_interstital_seconds",
     .number = &S::Timer_interstital_seconds,
     .numberKey = &DVR::TimerInterstital},
    {.name = "Interstital_seconds_after_rv",
     .number = &S::Interstital_seconds_after_rv,
     .numberKey = &DVR::InterstitalAfterRv},
    {.name = "First_is_level_index", .number = &S::First_is_level_index, .numberKey = &DVR::FirstIsLevel},
    {.name = "Is_retry_level", .flag = &S::Is_retry_level, .flagKey = &DVR::RetryLevelKey},
    {.name = "Is_level_start", .flag = &S::Is_level_start, .flagKey = &DVR::LevelStartKey},
    {.name = "Is_level_complete", .flag = &S::Is_level_complete, .flagKey = &DVR::LevelCompleteKey},
    {.name = "UnlockPercentBoost", .number = &S::UnlockPercentBoost, .numberKey = &DVR::UnlockPercent},
};

} // namespace

// The span refers to a constant array that lives for the whole run, so callers may keep it.
std::span<const TuningScalar> tuningScalars() {
    return kScalars;
}

} // namespace tv
