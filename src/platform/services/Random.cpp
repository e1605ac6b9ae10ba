#include "platform/services/Random.h"

#include <algorithm>

namespace tv {

namespace {

// PCG32 (XSH RR) with a fixed stream.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

} // namespace

void Random::seed(uint64_t seed) {
    state_ = 0;
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::range(float a, float b) {
    // Doubles keep every step exact enough that the result only rounds once.
    const double t = static_cast<double>(next()) / 4294967295.0;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
    return static_cast<float>(std::clamp(v, lo, hi));
}

int Random::range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Rejecting the low remainder keeps every value equally likely.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r = next();
    while (r < threshold) {
        r = next();
    }
    return static_cast<int>(static_cast<int64_t>(a) + r % span);
}

} // namespace tv
