#pragma once
// The in-memory key table shared by the preference stores: typed reads with
// fallbacks and a sorted listing.

#include "platform/prefs/PreferenceStore.h"

#include <map>

namespace tv {

class PrefTable {
public:
    // False when the key already held this very value (a NaN never equals itself).
    bool set(const std::string& key, PrefValue value);
    void clear() { values_.clear(); }

    // The stored value when it holds the asked kind, else the fallback.
    int32_t getInt(const std::string& key, int32_t fallback) const;
    float getFloat(const std::string& key, float fallback) const;
    std::string getString(const std::string& key, const std::string& fallback) const;

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::vector<std::pair<std::string, PrefValue>> entries() const;
    const std::map<std::string, PrefValue>& values() const { return values_; }

private:
    std::map<std::string, PrefValue> values_;
};

} // namespace tv
