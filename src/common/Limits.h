#pragma once
// The ranges the game holds its counted values to, wherever they come from
// (the store, the tuning, the command line), and arithmetic that stays in
// them. Each range is far beyond what play reaches and far enough from the
// 32-bit edges that the game's own sums on it cannot wrap.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tv::limits {

// Level numbers (Lvl, RecordLvl, LvlRandom; --level).
inline constexpr int32_t kMaxLevel = 100000;
// Hearts: 5 is a full set; the shop, videos and prizes add more, up to this.
inline constexpr int32_t kMaxHearts = 99;
// Money, premium money and tickets saturate at the 32-bit limit.
inline constexpr int32_t kMaxMoney = std::numeric_limits<int32_t>::max();
// Win counters (LvlReward, LvlInter) and the bought move undos.
inline constexpr int32_t kMaxCounter = 1000000000;
// The leaderboard place falls by 16 a win and may go below zero.
inline constexpr int32_t kMinPlace = -1000000000;
inline constexpr int32_t kMaxPlace = 1000000000;
// Car, colour and lamp indexes, as the catalogue allows them.
inline constexpr int32_t kMaxItemIndex = 99;
// A tuned reward or price, in money or premium money.
inline constexpr int32_t kMaxAmount = 1000000;
// A tuned time in seconds (heart period, interstitial pacing): a day.
inline constexpr int32_t kMaxSeconds = 86400;
// A tuned count of free move undos.
inline constexpr int32_t kMaxFreeUndos = 1000;
// The progress towards the next car, in percent, at which it is won.
inline constexpr int32_t kFullUnlock = 100;

// The value held to [low, high].
constexpr int32_t clamped(int64_t value, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

// value + amount, held to [low, high]; never wraps.
constexpr int32_t addClamped(int32_t value, int64_t amount, int32_t low, int32_t high) {
    // Any amount past 2^40 already takes every 32-bit value to an end.
    constexpr int64_t kFar = int64_t{1} << 40;
    return clamped(static_cast<int64_t>(value) + std::clamp(amount, -kFar, kFar), low, high);
}

// Money (or premium money) after a payment in or out: 0 to the 32-bit limit.
constexpr int32_t addMoney(int32_t money, int64_t amount) {
    return addClamped(money, amount, 0, kMaxMoney);
}

} // namespace tv::limits
