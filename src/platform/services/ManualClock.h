#pragma once
// A clock that moves only when told: the headless clock (advanced by the game
// time of each frame, so runs repeat exactly) and the tests' clock.

#include "platform/services/LocalClock.h"

namespace tv {

class ManualClock final : public LocalClock {
public:
    // The start and every later instant are held to [kEarliestClock, kLatestClock].
    explicit ManualClock(int64_t startEpochSeconds = 0);

    // Whole seconds; the fraction gathered by advance() carries over.
    int64_t now() const override { return whole_; }
    // The instant with its fraction of a second.
    double nowExact() const { return static_cast<double>(whole_) + fraction_; }

    // Lets game time pass. Negative, non-finite and absurdly large amounts are
    // ignored: game time never runs backwards.
    void advance(double seconds);
    // Sets the clock forward or back by whole seconds, like a player changing
    // the device's clock; the fraction is kept.
    void jump(int64_t seconds);

private:
    // Kept apart so that long runs of small steps do not lose precision.
    int64_t whole_;
    double fraction_ = 0.0;
};

} // namespace tv
