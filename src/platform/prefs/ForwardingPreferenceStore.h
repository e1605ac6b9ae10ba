#pragma once
// A store that stands between the game and another store: every call goes
// through to the inner one, so a wrapper overrides only what it changes
// (when a flush happens, what it costs).

#include "platform/prefs/PreferenceStore.h"

namespace tv {

class ForwardingPreferenceStore : public PreferenceStore {
public:
    explicit ForwardingPreferenceStore(PreferenceStore& inner) : inner_(inner) {}

    void setInt(const std::string& key, int32_t value) override { inner_.setInt(key, value); }
    void setFloat(const std::string& key, float value) override { inner_.setFloat(key, value); }
    void setString(const std::string& key, const std::string& value) override {
        inner_.setString(key, value);
    }
    int32_t getInt(const std::string& key, int32_t fallback) const override {
        return inner_.getInt(key, fallback);
    }
    float getFloat(const std::string& key, float fallback) const override {
        return inner_.getFloat(key, fallback);
    }
    std::string getString(const std::string& key, const std::string& fallback) const override {
        return inner_.getString(key, fallback);
    }
    bool hasKey(const std::string& key) const override { return inner_.hasKey(key); }
    void deleteAll() override { inner_.deleteAll(); }
    bool flush() override { return inner_.flush(); }
    bool refusing() const override { return inner_.refusing(); }
    std::vector<std::pair<std::string, PrefValue>> entries() const override { return inner_.entries(); }

protected:
    PreferenceStore& inner() { return inner_; }

private:
    PreferenceStore& inner_;
};

} // namespace tv
