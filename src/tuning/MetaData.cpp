/*
 * Turns the text of a tuning file into a checked record, or refuses it with the place and the
 * reason. LoadFile reads the text and hands it to Parse, which hands the parsed JSON to FromJson;
 * FromJson names the faulty place and Parse puts the source in front. FromJson and toJson walk the
 * same two tables, the shared scalar rows and the lists below, so reading and writing agree on
 * names. The first fault ends the reading, and no partly filled record is returned.
 */
#include "tuning/MetaData.h"

#include <array>
#include <limits>
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"
#include "tuning/TuningLimits.h"

namespace tv {

namespace {

using tuning_limits::IntRange;

struct ListField {
    const char* name;
    std::vector<int32_t> MetaData::*member;
    // The car and colour lists give the number of cars and colours.
    bool mayBeEmpty;
};

// A row added here makes its list a known name, written by toJson and required by FromJson.
// BuiltIn fills its lists by hand and needs its own line.
constexpr std::array listFields{
    ListField{"CarCosts", &MetaData::CarCosts, false},
    ListField{"SkinCosts", &MetaData::SkinCosts, false},
    ListField{"LampCosts", &MetaData::LampCosts, true},
};

bool isKnownField(const std::string& name) {
    for (const TuningScalar& field : tuningScalars()) {
        if (name == field.name) {
            return true;
        }
    }
    for (const auto& field : listFields) {
        if (name == field.name) {
            return true;
        }
    }
    return false;
}

// The unsigned case must come first: is_number_integer is true for unsigned values too, and
// 18446744073709551615 read as int64_t would turn into -1 and pass. A float such as 5.0 fails both
// tests.
bool isInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        return number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

const char* kindOf(const nlohmann::json& value) {
    if (value.is_null()) {
        return "null";
    }
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array";
    }
    if (value.is_string()) {
        return "a text";
    }
    if (value.is_boolean()) {
        return "a boolean";
    }
    if (value.is_number_float()) {
        return "a fractional number";
    }
    // Integers too wide for 32 bits also fail isInt32, so 3000000000 is reported by its range and
    // not as a wrong kind.
    return isInt32(value) ? "an integer" : "a number out of the 32-bit range";
}

// Reads one integer at `place`; false with `error` set when it is not usable.
bool readInt(const nlohmann::json& value, const std::string& place, IntRange range, int32_t& out,
             std::string& error) {
    // The kind is tested before get, which converts silently: 1.5 would become 1.
    if (!isInt32(value)) {
        error = place + ": expected a 32-bit integer, found " + kindOf(value);
        return false;
    }
    const auto number = value.get<int32_t>();
    // Both bounds are inclusive: with a range of 0 to 100, 100 passes and 101 is refused.
    if (number < range.low) {
        error =
            place + ": must be at least " + std::to_string(range.low) + ", found " + std::to_string(number);
        return false;
    }
    if (number > range.high) {
        error =
            place + ": must be at most " + std::to_string(range.high) + ", found " + std::to_string(number);
        return false;
    }
    // Written only after every test, so a refusal leaves the caller's value as it was.
    out = number;
    return true;
}

} // namespace

// Sets every scalar and list, because the constructor's starting values differ from these:
// AdsReward starts at 100 and becomes 300 here. Nothing here passes through FromJson's checks, so
// an edited value must be held to its range by hand.
MetaData MetaData::BuiltIn() {
    MetaData data;
    data.HeartsSpawnTime = 600;
    data.LevelReward = 100;
    data.AdsReward = 300;
    data.OtmenaHodaCost = 50;
    data.ShopRvReward = 100;
    data.OtmenaHodaFreeCounter = 3;
    data.RoadMapOfferReward = 150;
    data.HeartsCost = 500;
    data.CarCosts = {0, 750, 1200, 1800, 2700, 3600, 4500, 5400, 6300};
    data.SkinCosts = {0, 300, 300, 600, 600, 600, 900, 900, 900, 1200, 1200, 1200};
    data.LampCosts = {0, 500, 500, 1000};
    data.Interstitial_ads = false;
    data.Timer_interstital_seconds = 60;
    data.Interstital_seconds_after_rv = 90;
    data.First_is_level_index = 4;
    data.Is_retry_level = true;
    data.Is_level_start = false;
    data.Is_level_complete = true;
    data.UnlockPercentBoost = 25;
    return data;
}

nlohmann::json MetaData::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    for (const TuningScalar& field : tuningScalars()) {
        // A row carries either a number or a flag, so a null number means that the flag pointer is
        // the one to follow.
        if (field.number) {
            json[field.name] = this->*field.number;
        } else {
            json[field.name] = this->*field.flag;
        }
    }
    for (const auto& field : listFields) {
        json[field.name] = this->*field.member;
    }
    return json;
}

std::optional<MetaData> MetaData::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = std::string("/: expected an object, found ") + kindOf(json);
        return std::nullopt;
    }
    // Names are checked before any value is read, so a misspelt "HeartCost" is reported as unknown
    // and not as a missing "HeartsCost".
    for (const auto& [name, value] : json.items()) {
        if (!isKnownField(name)) {
            error = "/" + name + ": unknown field";
            return std::nullopt;
        }
    }
    MetaData data;
    // The numbers first, then the switches.
    for (const TuningScalar& field : tuningScalars()) {
        // Numbers and switches take separate passes, so a faulty number is reported ahead of a
        // faulty switch, whatever their order in the table.
        if (!field.number) {
            continue;
        }
        const std::string place = std::string("/") + field.name;
        // The test must precede json[field.name]: on a const object, nlohmann's operator[] has
        // undefined behaviour for an absent key.
        if (!json.contains(field.name)) {
            error = place + ": missing";
            return std::nullopt;
        }
        // The range comes from the row's remote key, so the file and the remote variable share one
        // limit.
        if (!readInt(json[field.name], place, field.numberKey->range, data.*field.number, error)) {
            return std::nullopt;
        }
    }
    for (const TuningScalar& field : tuningScalars()) {
        if (!field.flag) {
            continue;
        }
        const std::string place = std::string("/") + field.name;
        if (!json.contains(field.name)) {
            error = place + ": missing";
            return std::nullopt;
        }
        const auto& value = json[field.name];
        // Only true and false are taken; 0 and 1 are refused.
        if (!value.is_boolean()) {
            error = place + ": expected a boolean, found " + kindOf(value);
            return std::nullopt;
        }
        data.*field.flag = value.get<bool>();
    }
    for (const auto& field : listFields) {
        const std::string place = std::string("/") + field.name;
        if (!json.contains(field.name)) {
            error = place + ": missing";
            return std::nullopt;
        }
        const auto& value = json[field.name];
        if (!value.is_array()) {
            error = place + ": expected an array of integers, found " + kindOf(value);
            return std::nullopt;
        }
        if (value.empty() && !field.mayBeEmpty) {
            error = place + ": must hold at least one price";
            return std::nullopt;
        }
        // The size is checked before the loop, so an overlong list is refused without reading its
        // entries.
        if (value.size() > tuning_limits::kMaxItems) {
            error = place + ": must hold at most " + std::to_string(tuning_limits::kMaxItems) +
                    " prices, found " + std::to_string(value.size());
            return std::nullopt;
        }
        auto& list = data.*field.member;
        list.clear();
        for (size_t i = 0; i < value.size(); ++i) {
            int32_t number = 0;
            // The index counts from 0: a third car price of -5 gives "/CarCosts/2: must be at
            // least 0, found -5".
            if (!readInt(value[i], place + "/" + std::to_string(i), tuning_limits::kAmount, number, error)) {
                return std::nullopt;
            }
            list.push_back(number);
        }
    }
    return data;
}

std::optional<MetaData> MetaData::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::string text, reason;
    if (!readDataFile(file, kMaxFileBytes, text, reason)) {
        error = file.string() + ": " + reason;
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

std::optional<MetaData> MetaData::Parse(const std::string& text, const std::string& source,
                                        std::string& error) {
    const StrictJson json = parseStrictJson(text);
    if (!json.ok) {
        error = source + ": " + json.error;
        return std::nullopt;
    }
    std::string reason;
    // FromJson writes to its own string so that the source can go in front, as in "path:
    // /HeartsCost: missing".
    auto data = FromJson(json.value, reason);
    if (!data) {
        error = source + ": " + reason;
    }
    return data;
}

// One fault discards the whole file: the result is entirely the file's record or entirely the
// built-in one, never a mixture.
MetaData MetaData::LoadOrBuiltIn(const std::filesystem::path& file, std::ostream& log) {
    std::string error;
    if (auto data = LoadFile(file, error)) {
        return *data;
    }
    log << "built-in tuning refused, using the compiled-in values: " << error << '\n';
    return BuiltIn();
}

} // namespace tv
