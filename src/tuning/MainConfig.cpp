/*
 * Fills the game's tuning record from one of two sources: the remote variables when the service is
 * ready, otherwise the supplied metadata and catalogue sequence. Remote integers pass through
 * inRange, and lists from both sources pass through takeList, so a bad entry is logged and
 * replaced instead of being stored. The table from tuningScalars drives both loading and toJson,
 * which keeps the two in step.
 */
#include "tuning/MainConfig.h"

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Diagnostics.h"
#include "platform/services/RemoteVariables.h"
#include "tuning/DVR.h"
#include "tuning/IntList.h"
#include "tuning/MetaData.h"

namespace tv {

namespace {

using tuning_limits::IntRange;

// What a list must hold besides being a list of 32-bit integers.
struct ListRule {
    IntRange entries;
    size_t maxCount;
};

// Checks the form first, then the length, then each entry, and refuses the whole list at the first
// failure; no part of it is used. The reason goes to why, which may be null.
std::optional<std::vector<int32_t>> usableList(const std::string& text, const ListRule& rule,
                                               std::string* why) {
    auto parsed = ParseIntList(text, why);
    if (!parsed) {
        return std::nullopt;
    }
    if (parsed->size() > rule.maxCount) {
        if (why != nullptr) {
            *why = "it has " + std::to_string(parsed->size()) + " entries, more than " +
                   std::to_string(rule.maxCount);
        }
        return std::nullopt;
    }
    for (size_t i = 0; i < parsed->size(); ++i) {
        // Parts are counted from 1 in the message: with entries limited to 0..34, the text
        // "0,1,35" is refused because part 3 (35) is outside [0, 34].
        if (!rule.entries.contains((*parsed)[i])) {
            if (why != nullptr) {
                *why = "part " + std::to_string(i + 1) + " (" + std::to_string((*parsed)[i]) +
                       ") is outside [" + std::to_string(rule.entries.low) + ", " +
                       std::to_string(rule.entries.high) + "]";
            }
            return std::nullopt;
        }
    }
    return parsed;
}

// A list text that cannot be used must not leave the record unusable: the
// list keeps what it held, or takes the first built-in text that fits.
void takeList(std::vector<int32_t>& list, const char* name, const std::string& text, const ListRule& rule,
              std::initializer_list<std::string> builtIns, std::ostream& log) {
    std::string why;
    // The list is written only after the whole text has passed, so a refusal leaves it untouched.
    if (auto usable = usableList(text, rule, &why)) {
        list = std::move(*usable);
        return;
    }
    const bool keep = !list.empty();
    log << "tuning list " << name << " \"" << text << "\" is refused, " << why << "; "
        << (keep ? "keeping its previous value" : "using its built-in default") << '\n';
    if (keep) {
        return;
    }
    // The order of the texts is their priority. They are tried silently, as the refusal is already
    // logged, and if none fits the list stays empty.
    for (const std::string& builtIn : builtIns) {
        if (auto usable = usableList(builtIn, rule, nullptr)) {
            list = std::move(*usable);
            return;
        }
    }
}

// An integer outside its range gives way to its built-in default, with one line.
int32_t inRange(int32_t value, const DVR::IntKey& key, std::ostream& log) {
    if (key.range.contains(value)) {
        return value;
    }
    log << "remote variable \"" << key.key << "\" = " << value << " is outside [" << key.range.low << ", "
        << key.range.high << "]; its built-in value " << key.builtIn << " is used\n";
    return key.builtIn;
}

// Every catalogue level once, in order: the sequence of last resort.
std::string everyLevel(size_t levelCount) {
    std::vector<int32_t> levels;
    // Stops at kMaxSequence so that the result passes the length rule. A level count of 0 gives an
    // empty text, which ParseIntList refuses, so an unknown catalogue offers no last resort.
    for (size_t i = 0; i < levelCount && i < tuning_limits::kMaxSequence; ++i) {
        levels.push_back(static_cast<int32_t>(i));
    }
    return JoinIntList(levels);
}

} // namespace

MainConfig& MainConfig::Shared() {
    // Built on the first call; later calls return the same object, so a load through one caller is
    // seen by the others.
    static MainConfig shared;
    return shared;
}

void MainConfig::LoadingDefault(RemoteVariables& remote, const std::vector<int32_t>& catalogueLevelsSequence,
                                const MetaData& metaData) {
    LoadingDefault(remote, catalogueLevelsSequence, metaData, warningStream());
}

void MainConfig::LoadingDefault(RemoteVariables& remote, const std::vector<int32_t>& catalogueLevelsSequence,
                                const MetaData& metaData, std::ostream& log, size_t catalogueLevelCount) {
    // Entries of the level sequence name catalogue levels, when the catalogue is known.
    const int32_t lastLevel =
        catalogueLevelCount > 0
            ? static_cast<int32_t>(std::min<size_t>(catalogueLevelCount, limits::kMaxLevel + 1)) - 1
            : limits::kMaxLevel;
    // A catalogue of 10 levels limits the entries to 0..9. The built-in sequence, which runs up to
    // 34, then fails, and the catalogue's own sequence or finally "0,1,...,9" takes its place. The
    // count is capped before it is narrowed to int32_t, so a huge one cannot wrap.
    const ListRule sequenceRule{{0, lastLevel}, tuning_limits::kMaxSequence};
    const ListRule priceRule{tuning_limits::kAmount, tuning_limits::kMaxItems};
    const std::string catalogueText = JoinIntList(catalogueLevelsSequence);
    const std::string lastResort = everyLevel(catalogueLevelCount);

    if (remote.isReady()) {
        // Each table row points to either a number or a flag, together with the key of the same
        // kind. A row without a number is taken to be a flag, so it must have both flag and
        // flagKey set.
        for (const TuningScalar& field : tuningScalars()) {
            if (field.number)
                this->*field.number = inRange(remote.getInt(field.numberKey->key, field.numberKey->builtIn),
                                              *field.numberKey, log);
            else
                this->*field.flag = remote.getBool(field.flagKey->key, field.flagKey->builtIn);
        }

        takeList(LevelsSequence, DVR::LevelsSequenceKey.key, DVR::LevelsSequence(remote), sequenceRule,
                 {DVR::DefaultLevelsSequence, catalogueText, lastResort}, log);
        takeList(CarCosts, DVR::CarCostsKey.key, DVR::EconomyCarCosts(remote), priceRule,
                 {DVR::DefaultCarCosts}, log);
        takeList(SkinCosts, DVR::ColorCostsKey.key, DVR::EconomyColorCosts(remote), priceRule,
                 {DVR::DefaultColorCosts}, log);
        // Says that the service was ready, not that each value came from it: refused ones were
        // replaced above.
        IsRemout = true;
        return;
    }

    IsRemout = false;
    // Assigns only the TuningScalars part, in one go and without a range check. The lists lie
    // outside that part and follow below.
    static_cast<TuningScalars&>(*this) = metaData;

    // Copied through the list text, so an empty source list is refused like an
    // empty remote one instead of leaving the game without levels or cars.
    takeList(LevelsSequence, "LevelsSequence", catalogueText, sequenceRule,
             {DVR::DefaultLevelsSequence, lastResort}, log);
    takeList(CarCosts, "CarCosts", JoinIntList(metaData.CarCosts), priceRule, {DVR::DefaultCarCosts}, log);
    takeList(SkinCosts, "SkinCosts", JoinIntList(metaData.SkinCosts), priceRule, {DVR::DefaultColorCosts},
             log);
}

nlohmann::json MainConfig::toJson() const {
    nlohmann::json json = nlohmann::json::object();
    // A scalar added to the table appears here without further code, while a new list needs its
    // own line.
    for (const TuningScalar& field : tuningScalars()) {
        if (field.number)
            json[field.name] = this->*field.number;
        else
            json[field.name] = this->*field.flag;
    }
    json["LevelsSequence"] = LevelsSequence;
    json["CarCosts"] = CarCosts;
    json["SkinCosts"] = SkinCosts;
    json["IsRemout"] = IsRemout;
    return json;
}

} // namespace tv
