#pragma once
// The sixteen scalar values of the tuning, once: MainConfig and MetaData both
// hold them (TuningScalars), and one table row per value gives its name (the
// field, its key in data/meta_data.json and in the state dump) and its remote
// variable in DVR, whose key, built-in value and range it is read with.

#include "tuning/DVR.h"

#include <cstdint>
#include <span>

namespace tv {

struct TuningScalars {
    int32_t HeartsSpawnTime = 0;
    int32_t LevelReward = 0;
    int32_t AdsReward = 0;
    int32_t OtmenaHodaCost = 0;
    int32_t ShopRvReward = 0;
    int32_t OtmenaHodaFreeCounter = 0;
    int32_t RoadMapOfferReward = 0;
    int32_t HeartsCost = 0;
    bool Interstitial_ads = false;
    int32_t Timer_interstital_seconds = 0;
    int32_t Interstital_seconds_after_rv = 0;
    int32_t First_is_level_index = 0;
    bool Is_retry_level = false;
    bool Is_level_start = false;
    bool Is_level_complete = false;
    int32_t UnlockPercentBoost = 0;

    int32_t heartsSpawnTime() const { return HeartsSpawnTime; }
    int32_t levelReward() const { return LevelReward; }
    int32_t adsReward() const { return AdsReward; }
    int32_t otmenaHodaCost() const { return OtmenaHodaCost; }
    int32_t shopRvReward() const { return ShopRvReward; }
    int32_t otmenaHodaFreeCounter() const { return OtmenaHodaFreeCounter; }
    int32_t roadMapOfferReward() const { return RoadMapOfferReward; }
    int32_t heartsCost() const { return HeartsCost; }
    bool interstitial_ads() const { return Interstitial_ads; }
    int32_t timer_interstital_seconds() const { return Timer_interstital_seconds; }
    int32_t interstital_seconds_after_rv() const { return Interstital_seconds_after_rv; }
    int32_t first_is_level_index() const { return First_is_level_index; }
    bool is_retry_level() const { return Is_retry_level; }
    bool is_level_start() const { return Is_level_start; }
    bool is_level_complete() const { return Is_level_complete; }
    int32_t unlockPercentBoost() const { return UnlockPercentBoost; }

    bool operator==(const TuningScalars&) const = default;
};

// A number (number and numberKey set) or a switch (flag and flagKey set).
struct TuningScalar {
    const char* name;
    int32_t TuningScalars::*number = nullptr;
    const DVR::IntKey* numberKey = nullptr;
    bool TuningScalars::*flag = nullptr;
    const DVR::BoolKey* flagKey = nullptr;
};

// Every scalar, in the order the remote values are read.
std::span<const TuningScalar> tuningScalars();

} // namespace tv
