/*
 * Holds one variant per key in an ordered map; the typed getters share a lookup that gives null
 * for a missing key and for another kind alike.
 */
#include "platform/prefs/PrefTable.h"

namespace tv {

namespace {

template <typename T> const T* find(const std::map<std::string, PrefValue>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

bool PrefTable::set(const std::string& key, PrefValue value) {
    auto it = values_.find(key);
    // The kind counts too: int 1 over float 1.0 is a change, but -0.0 over 0.0 is not, so the old
    // zero stays.
    if (it != values_.end() && it->second == value)
        return false;
    values_.insert_or_assign(key, std::move(value));
    return true;
}

int32_t PrefTable::getInt(const std::string& key, int32_t fallback) const {
    const auto* v = find<int32_t>(values_, key);
    return v ? *v : fallback;
}

float PrefTable::getFloat(const std::string& key, float fallback) const {
    const auto* v = find<float>(values_, key);
    return v ? *v : fallback;
}

std::string PrefTable::getString(const std::string& key, const std::string& fallback) const {
    const auto* v = find<std::string>(values_, key);
    return v ? *v : fallback;
}

std::vector<std::pair<std::string, PrefValue>> PrefTable::entries() const {
    // The map iterates in key order, which sorts the listing.
    return {values_.begin(), values_.end()};
}

} // namespace tv
