#pragma once
// --timing-report: where a run's time went, written as JSON at exit. The
// run's phases come from the engine's phase clock; this adds the whole
// run's figures and the store's syncs, which it measures by standing
// between the game and the store.

#include "platform/core/Engine.h"
#include "platform/prefs/ForwardingPreferenceStore.h"

#include <chrono>
#include <optional>
#include <string>

namespace tv {

// The store as the game sees it, with each flush charged to the store-writes phase.
class TimedStore final : public ForwardingPreferenceStore {
public:
    TimedStore(PreferenceStore& store, PhaseTimes& times) : ForwardingPreferenceStore(store), times_(times) {}

    bool flush() override;

    int flushes() const { return flushes_; }

private:
    PhaseTimes& times_;
    int flushes_ = 0;
};

struct TimingFigures {
    std::chrono::steady_clock::time_point mainStarted;
    std::optional<std::chrono::steady_clock::time_point> firstFrame;
    double gameSeconds = 0.0;
    long long frames = 0;
    long long physicsSteps = 0;
    long long framesDrawn = 0;
    long long drawCalls = 0;
    long long triangles = 0;
    int storeFlushes = 0;
    long long storeCommits = 0;
};

// CPU seconds of every thread of the process so far.
double processCpuSeconds();

// Writes the report, the time since the last frame included; false with the reason in error.
bool writeTimingReport(const std::string& file, const TimingFigures& figures, PhaseTimes& times,
                       std::string* error);

} // namespace tv
