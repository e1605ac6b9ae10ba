#include "platform/services/ManualClock.h"

#include <cmath>

namespace tv {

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
    whole_ += static_cast<int64_t>(whole) + static_cast<int64_t>(carry);
}

} // namespace tv
