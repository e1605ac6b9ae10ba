#include "platform/services/ManualClock.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// start + seconds within the clock's span; neither sum can wrap, since the
// span is far inside 64 bits and the step is cut to it first.
int64_t within(int64_t start, int64_t seconds) {
    const int64_t step = std::clamp(seconds, -kLatestClock, kLatestClock);
    return std::clamp(start + step, kEarliestClock, kLatestClock);
}

} // namespace

ManualClock::ManualClock(int64_t startEpochSeconds)
    : whole_(std::clamp(startEpochSeconds, kEarliestClock, kLatestClock)) {}

void ManualClock::jump(int64_t seconds) {
    whole_ = within(whole_, seconds);
}

void ManualClock::advance(double seconds) {
    // Beyond this the whole seconds would not fit; no game frame is that long.
    constexpr double kLongest = 1e15;
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > kLongest) {
        return;
    }
    const double whole = std::floor(seconds);
    fraction_ += seconds - whole;
    const double carry = std::floor(fraction_);
    fraction_ -= carry;
    whole_ = within(whole_, static_cast<int64_t>(whole) + static_cast<int64_t>(carry));
}

} // namespace tv
