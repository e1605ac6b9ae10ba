#pragma once
// --timing-report: where a run's time went, written as JSON at exit. The
// run's phases come from the engine's phase clock; this adds the whole
// run's figures and the store's syncs, which it measures by standing
// between the game and the store.

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

#include <chrono>
#include <optional>
#include <string>

namespace tv {

// The store as the game sees it, with each flush charged to the store-writes phase.
class TimedStore final : public PreferenceStore {
public:
    TimedStore(PreferenceStore& store, PhaseTimes& times) : store_(store), times_(times) {}

    void setInt(const std::string& key, int32_t value) override { store_.setInt(key, value); }
    void setFloat(const std::string& key, float value) override { store_.setFloat(key, value); }
    void setString(const std::string& key, const std::string& value) override {
        store_.setString(key, value);
    }
    int32_t getInt(const std::string& key, int32_t fallback) const override {
        return store_.getInt(key, fallback);
    }
    float getFloat(const std::string& key, float fallback) const override {
        return store_.getFloat(key, fallback);
    }
    std::string getString(const std::string& key, const std::string& fallback) const override {
        return store_.getString(key, fallback);
    }
    bool hasKey(const std::string& key) const override { return store_.hasKey(key); }
    void deleteAll() override { store_.deleteAll(); }
    bool flush() override;
    bool refusing() const override { return store_.refusing(); }
    std::vector<std::pair<std::string, PrefValue>> entries() const override { return store_.entries(); }

    int flushes() const { return flushes_; }

private:
    PreferenceStore& store_;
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
};

// CPU seconds of every thread of the process so far.
double processCpuSeconds();

// Writes the report, the time since the last frame included; false with the reason in error.
bool writeTimingReport(const std::string& file, const TimingFigures& figures, PhaseTimes& times,
                       std::string* error);

} // namespace tv
