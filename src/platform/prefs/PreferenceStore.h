#pragma once
// Key-value store for the player's progress: ints, floats and texts by key.
// Writes are buffered until flush(); a flush is atomic and durable.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tv {

using PrefValue = std::variant<int32_t, float, std::string>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;

    // A getter returns the fallback when the key is absent or holds another kind.
    virtual int32_t getInt(const std::string& key, int32_t fallback = 0) const = 0;
    virtual float getFloat(const std::string& key, float fallback = 0.0f) const = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;

    virtual bool hasKey(const std::string& key) const = 0;
    virtual void deleteAll() = 0;
    // Makes every write so far durable. Returns false when the disk refused it.
    virtual bool flush() = 0;
    // The disk refused the last flush: the writes since are kept in memory
    // and go with the next flush that works.
    virtual bool refusing() const { return false; }

    // Every key with its value, sorted by key (for state dumps).
    virtual std::vector<std::pair<std::string, PrefValue>> entries() const = 0;
};

} // namespace tv
