#pragma once
// Remote variables served from a JSON file (--remote-config FILE): an object of
// key -> integer, number, boolean or text. The values "arrive" once the given
// game time has passed (--remote-ready-after SECONDS). Without a file, or with a
// file that cannot be used, the service never becomes ready, so the game keeps
// its built-in tuning; the reason is written as one line to the log.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "platform/services/RemoteVariables.h"

namespace tv {

class JsonRemoteVariables final : public RemoteVariables {
public:
    // No file: never ready.
    JsonRemoteVariables();
    JsonRemoteVariables(const std::filesystem::path& file, double readyAfterSeconds);
    JsonRemoteVariables(const std::filesystem::path& file, double readyAfterSeconds, std::ostream& log);
    // The values of a file's text, ready at once; `source` names it in the log.
    JsonRemoteVariables(const std::string& text, const std::string& source, std::ostream& log);

    // Largest file read (docs/tuning.md).
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    // Counts game time towards readiness; the ready listeners run from here.
    // Negative and non-finite amounts are ignored.
    void advance(double seconds);

    bool isReady() const override { return ready_; }
    int32_t getInt(const std::string& key, int32_t defaultValue) override;
    float getFloat(const std::string& key, float defaultValue) override;
    bool getBool(const std::string& key, bool defaultValue) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;

    // Why the file was refused ("path: place: reason"), empty when it was not.
    const std::string& loadError() const { return loadError_; }

private:
    using Value = std::variant<int64_t, double, bool, std::string>;

    void load(const std::filesystem::path& file);
    void loadText(const std::string& text, const std::string& where);
    void becomeReady();
    // The value under key, created with the default when unknown.
    const Value& lookup(const std::string& key, Value defaultValue);
    // One line per key whose value is of another kind than asked for.
    void reportKind(const std::string& key, const char* kindName);

    std::ostream* log_;
    bool haveFile_ = false;
    bool ready_ = false;
    double readyAfter_ = 0.0;
    double elapsed_ = 0.0;
    std::map<std::string, Value> fetched_;
    std::map<std::string, Value> values_;
    std::set<std::string> reportedKeys_;
    std::string loadError_;
};

} // namespace tv
