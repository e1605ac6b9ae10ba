#pragma once
// The range each number of the tuning is held to, for the shipped record
// (data/meta_data.json) and the remote variables alike (docs/tuning.md).

#include "common/Limits.h"

#include <cstddef>
#include <cstdint>

namespace tv::tuning_limits {

struct IntRange {
    int32_t low;
    int32_t high;
    constexpr bool contains(int64_t value) const { return value >= low && value <= high; }
};

// A heart takes some time to grow back, and at most a day.
inline constexpr IntRange kHeartsSpawnTime{1, limits::kMaxSeconds};
// Rewards and prices, in money or premium money.
inline constexpr IntRange kAmount{0, limits::kMaxAmount};
inline constexpr IntRange kFreeUndos{0, limits::kMaxFreeUndos};
// Interstitial pacing, seconds.
inline constexpr IntRange kPacingSeconds{0, limits::kMaxSeconds};
inline constexpr IntRange kLevelIndex{0, limits::kMaxLevel};
inline constexpr IntRange kPercent{0, 100};

// The car and colour price lists: one entry per item the garage can hold.
inline constexpr size_t kMaxItems = static_cast<size_t>(limits::kMaxItemIndex) + 1;
// The level sequence: one entry per road-map level.
inline constexpr size_t kMaxSequence = static_cast<size_t>(limits::kMaxLevel) + 1;

} // namespace tv::tuning_limits
