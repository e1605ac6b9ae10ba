#pragma once
// Preference store held in memory only: the test double and the store of runs
// that must not touch the disk. It keeps a copy of what the last flush made
// "durable" so tests can see what a crash would keep.

#include "platform/prefs/PrefTable.h"
#include "platform/prefs/PreferenceStore.h"

namespace tv {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    void setInt(const std::string& key, int32_t value) override { live_.set(key, value); }
    void setFloat(const std::string& key, float value) override { live_.set(key, value); }
    void setString(const std::string& key, const std::string& value) override { live_.set(key, value); }

    int32_t getInt(const std::string& key, int32_t fallback = 0) const override;
    float getFloat(const std::string& key, float fallback = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;

    bool hasKey(const std::string& key) const override { return live_.has(key); }
    void deleteAll() override { live_.clear(); }
    // Copies the live values to the flushed copy, unless failing flushes were asked for.
    bool flush() override;
    bool refusing() const override { return lastFlushFailed_; }

    std::vector<std::pair<std::string, PrefValue>> entries() const override { return live_.entries(); }

    // Number of flush() calls, failed ones included.
    int flushCount() const { return flushCount_; }
    // What the last successful flush stored: what would survive a crash now.
    std::vector<std::pair<std::string, PrefValue>> flushedEntries() const { return flushed_.entries(); }
    // Makes later flushes report a refusing disk (and store nothing) while set.
    void setFlushFails(bool fails) { flushFails_ = fails; }

private:
    PrefTable live_;
    PrefTable flushed_;
    int flushCount_ = 0;
    bool flushFails_ = false;
    bool lastFlushFailed_ = false;
};

} // namespace tv
