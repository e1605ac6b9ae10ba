/*
 * Turns a flat JSON object into typed variables and serves them through getters that fall back to
 * the caller's default. Parsed values wait in fetched_ until the ready delay has passed, then are
 * merged into values_, the one map the getters read. That map also remembers defaults handed in
 * earlier, so the merge overrides them where the file has the same key. A refused file is logged,
 * never becomes ready and leaves the defaults in force.
 */
#include "platform/services/JsonRemoteVariables.h"

#include "platform/core/Diagnostics.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"

namespace tv {

namespace {

const char* kindOf(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a text";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::binary:
        return "binary data";
    case nlohmann::json::value_t::discarded:
        return "nothing";
    default:
        return "a number";
    }
}

// The key's place in the file as a JSON pointer.
std::string placeOf(const std::string& key) {
    // Escapes the two characters that JSON pointers reserve: the key a/b~c becomes /a~1b~0c.
    std::string place = "/";
    for (const char c : key) {
        if (c == '~') {
            place += "~0";
        } else if (c == '/') {
            place += "~1";
        } else {
            place += c;
        }
    }
    return place;
}

} // namespace

JsonRemoteVariables::JsonRemoteVariables() : log_(&warningStream()) {}

JsonRemoteVariables::JsonRemoteVariables(const std::filesystem::path& file, double readyAfterSeconds)
    : JsonRemoteVariables(file, readyAfterSeconds, warningStream()) {}

JsonRemoteVariables::JsonRemoteVariables(const std::filesystem::path& file, double readyAfterSeconds,
                                         std::ostream& log)
    : log_(&log) {
    // NaN, infinite, zero and negative delays all become 0, which means ready at once.
    readyAfter_ = std::isfinite(readyAfterSeconds) && readyAfterSeconds > 0.0 ? readyAfterSeconds : 0.0;
    load(file);
    if (!loadError_.empty()) {
        *log_ << "remote config refused, using built-in values: " << loadError_ << '\n';
        return;
    }
    // Set only after a clean load; advance() relies on it to keep a refused file from ever
    // becoming ready.
    haveFile_ = true;
    if (readyAfter_ == 0.0) {
        // Ready before the constructor returns, and without the notifyReady() call that advance()
        // makes.
        becomeReady();
    }
}

// Text given directly has no delay: its values are in force as soon as construction ends.
JsonRemoteVariables::JsonRemoteVariables(const std::string& text, const std::string& source,
                                         std::ostream& log)
    : log_(&log) {
    loadText(text, source);
    if (!loadError_.empty()) {
        *log_ << "remote config refused, using built-in values: " << loadError_ << '\n';
        return;
    }
    haveFile_ = true;
    becomeReady();
}

void JsonRemoteVariables::load(const std::filesystem::path& file) {
    std::string text, error;
    if (!readDataFile(file, kMaxFileBytes, text, error)) {
        loadError_ = file.string() + ": " + error;
        return;
    }
    loadText(text, file.string());
}

void JsonRemoteVariables::loadText(const std::string& text, const std::string& where) {
    const StrictJson parsed = parseStrictJson(text);
    if (!parsed.ok) {
        loadError_ = where + ": " + parsed.error;
        return;
    }
    const nlohmann::json& root = parsed.value;
    if (!root.is_object()) {
        loadError_ = where + ": /: expected an object of remote variables, found " + kindOf(root);
        return;
    }
    // Collected locally and handed to fetched_ only when every entry has passed, so one null,
    // array or nested object refuses the whole file rather than leaving half of it in use.
    std::map<std::string, Value> values;
    for (const auto& [key, value] : root.items()) {
        // Integers above the signed 64-bit maximum, such as 9223372036854775808, are kept as
        // doubles, since converting them to int64_t would not preserve their value. getFloat() can
        // still serve them, while getInt() finds them out of range.
        if (value.is_number_integer() && value.is_number_unsigned() &&
            value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            values.emplace(key, value.get<double>());
        } else if (value.is_number_integer()) {
            values.emplace(key, value.get<int64_t>());
        } else if (value.is_number_float()) {
            values.emplace(key, value.get<double>());
        } else if (value.is_boolean()) {
            values.emplace(key, value.get<bool>());
        } else if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            loadError_ = where + ": " + placeOf(key) +
                         ": expected an integer, number, boolean or text, found " + kindOf(value);
            return;
        }
    }
    fetched_ = std::move(values);
}

void JsonRemoteVariables::advance(double seconds) {
    // A NaN added to elapsed_ would stay there and make the comparison below false for good;
    // negative steps would move the clock back.
    if (!std::isfinite(seconds) || seconds < 0.0) {
        return;
    }
    elapsed_ += seconds;
    if (haveFile_ && !ready_ && elapsed_ >= readyAfter_) {
        // The values are merged before listeners are told, so a getter called from a listener
        // already sees them. ready_ is then set, so this happens only once.
        becomeReady();
        notifyReady();
    }
}

void JsonRemoteVariables::becomeReady() {
    for (auto& [key, value] : fetched_) {
        // Replaces defaults that lookup() stored earlier: if getInt("lives", 3) was asked before
        // and the file says 5, later calls return 5. Keys absent from the file keep their stored
        // default.
        values_.insert_or_assign(key, std::move(value));
    }
    fetched_.clear();
    ready_ = true;
}

// Stores the default only when the key is new, so the first default wins: after getInt("x", 3), a
// call of getInt("x", 7) still returns 3 unless the file supplies a value.
const JsonRemoteVariables::Value& JsonRemoteVariables::lookup(const std::string& key, Value defaultValue) {
    return values_.try_emplace(key, std::move(defaultValue)).first->second;
}

void JsonRemoteVariables::reportKind(const std::string& key, const char* kindName) {
    // The insertion succeeds once per key, so a getter called every frame logs a single line, even
    // if different getters reject the same key.
    if (reportedKeys_.insert(key).second) {
        *log_ << "remote variable \"" << key << "\" is not " << kindName << "; its built-in value is used\n";
    }
}

int32_t JsonRemoteVariables::getInt(const std::string& key, int32_t defaultValue) {
    const Value& value = lookup(key, int64_t{defaultValue});
    if (const auto* number = std::get_if<int64_t>(&value)) {
        // A stored 2147483648 is one past the limit; it falls through to the report and the
        // caller's default instead of being cut down to 32 bits.
        if (*number >= std::numeric_limits<int32_t>::min() &&
            *number <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(*number);
        }
    }
    // 1e6 is written with an exponent but is a whole number all the same.
    if (const auto* number = std::get_if<double>(&value)) {
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined. 1e6 gives 1000000, while 2.5 fails the truncation test.
        if (std::isfinite(*number) && *number == std::trunc(*number) &&
            *number >= std::numeric_limits<int32_t>::min() &&
            *number <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(*number);
        }
    }
    reportKind(key, "a 32-bit integer");
    return defaultValue;
}

float JsonRemoteVariables::getFloat(const std::string& key, float defaultValue) {
    const Value& value = lookup(key, double{defaultValue});
    if (const auto* number = std::get_if<double>(&value)) {
        return static_cast<float>(*number);
    }
    // A whole number in the file is accepted too, so 2 reads as 2.0; integers beyond 2^24 may be
    // rounded to the nearest float.
    if (const auto* number = std::get_if<int64_t>(&value)) {
        return static_cast<float>(*number);
    }
    reportKind(key, "a number");
    return defaultValue;
}

bool JsonRemoteVariables::getBool(const std::string& key, bool defaultValue) {
    const Value& value = lookup(key, defaultValue);
    // Nothing is converted: 1 or "true" in the file is reported and the default returned.
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag;
    }
    reportKind(key, "a boolean");
    return defaultValue;
}

std::string JsonRemoteVariables::getString(const std::string& key, const std::string& defaultValue) {
    // Numbers and booleans are not turned into text; they too end in the report below.
    const Value& value = lookup(key, defaultValue);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    reportKind(key, "a text");
    return defaultValue;
}

} // namespace tv
