/*
 * Reads see a value as soon as it is set, flushed or not; a flush that fails leaves the earlier
 * flushed table as it was.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

namespace tv {

int32_t MemoryPreferenceStore::getInt(const std::string& key, int32_t fallback) const {
    return live_.getInt(key, fallback);
}

float MemoryPreferenceStore::getFloat(const std::string& key, float fallback) const {
    return live_.getFloat(key, fallback);
}

std::string MemoryPreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    return live_.getString(key, fallback);
}

bool MemoryPreferenceStore::flush() {
    ++flushCount_;
    lastFlushFailed_ = flushFails_;
    if (flushFails_) {
        return false;
    }
    // The whole table is replaced, so keys dropped by deleteAll() vanish here too.
    flushed_ = live_;
    return true;
}

} // namespace tv
