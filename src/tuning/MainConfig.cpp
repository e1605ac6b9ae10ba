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
    for (size_t i = 0; i < levelCount && i < tuning_limits::kMaxSequence; ++i) {
        levels.push_back(static_cast<int32_t>(i));
    }
    return JoinIntList(levels);
}

} // namespace

MainConfig& MainConfig::Shared() {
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
    const ListRule sequenceRule{{0, lastLevel}, tuning_limits::kMaxSequence};
    const ListRule priceRule{tuning_limits::kAmount, tuning_limits::kMaxItems};
    const std::string catalogueText = JoinIntList(catalogueLevelsSequence);
    const std::string lastResort = everyLevel(catalogueLevelCount);

    if (remote.isReady()) {
        HeartsSpawnTime =
            inRange(DVR::EconomyHeartsRecoveryTimeSeconds(remote), DVR::HeartsRecoveryTimeSeconds, log);
        LevelReward = inRange(DVR::EconomyLevelRewardDefault(remote), DVR::LevelRewardDefault, log);
        AdsReward = inRange(DVR::EconomyLevelRewardAds(remote), DVR::LevelRewardAds, log);
        OtmenaHodaCost = inRange(DVR::EconomyCancelMoveCost(remote), DVR::CancelMoveCost, log);
        ShopRvReward = inRange(DVR::EconomyGarrageRvReward(remote), DVR::GarrageRvReward, log);
        OtmenaHodaFreeCounter =
            inRange(DVR::EconomyFreeCancelMoveCounter(remote), DVR::FreeCancelMoveCounter, log);
        RoadMapOfferReward = inRange(DVR::EconomyRoadmapRvReward(remote), DVR::RoadmapRvReward, log);
        HeartsCost = inRange(DVR::EconomyHeartCost(remote), DVR::HeartCost, log);
        Interstitial_ads = DVR::InterstitialAds(remote);
        Timer_interstital_seconds = inRange(DVR::TimerInterstitalSeconds(remote), DVR::TimerInterstital, log);
        Interstital_seconds_after_rv =
            inRange(DVR::InterstitalSecondsAfterRv(remote), DVR::InterstitalAfterRv, log);
        First_is_level_index = inRange(DVR::FirstIsLevelIndex(remote), DVR::FirstIsLevel, log);
        Is_retry_level = DVR::IsRetryLevel(remote);
        Is_level_start = DVR::IsLevelStart(remote);
        Is_level_complete = DVR::IsLevelComplete(remote);
        UnlockPercentBoost = inRange(DVR::EconomyUnlockPercent(remote), DVR::UnlockPercent, log);

        takeList(LevelsSequence, "S_LEVELS_SEQUENCE", DVR::LevelsSequence(remote), sequenceRule,
                 {DVR::DefaultLevelsSequence, catalogueText, lastResort}, log);
        takeList(CarCosts, "S_ECONOMY_CAR_COSTS", DVR::EconomyCarCosts(remote), priceRule,
                 {DVR::DefaultCarCosts}, log);
        takeList(SkinCosts, "S_ECONOMY_COLOR_COSTS", DVR::EconomyColorCosts(remote), priceRule,
                 {DVR::DefaultColorCosts}, log);
        IsRemout = true;
        return;
    }

    IsRemout = false;
    HeartsSpawnTime = metaData.HeartsSpawnTime;
    LevelReward = metaData.LevelReward;
    AdsReward = metaData.AdsReward;
    OtmenaHodaCost = metaData.OtmenaHodaCost;
    ShopRvReward = metaData.ShopRvReward;
    OtmenaHodaFreeCounter = metaData.OtmenaHodaFreeCounter;
    RoadMapOfferReward = metaData.RoadMapOfferReward;
    HeartsCost = metaData.HeartsCost;
    Interstitial_ads = metaData.Interstitial_ads;
    Timer_interstital_seconds = metaData.Timer_interstital_seconds;
    Interstital_seconds_after_rv = metaData.Interstital_seconds_after_rv;
    First_is_level_index = metaData.First_is_level_index;
    Is_retry_level = metaData.Is_retry_level;
    Is_level_start = metaData.Is_level_start;
    Is_level_complete = metaData.Is_level_complete;
    UnlockPercentBoost = metaData.UnlockPercentBoost;

    // Copied through the list text, so an empty source list is refused like an
    // empty remote one instead of leaving the game without levels or cars.
    takeList(LevelsSequence, "LevelsSequence", catalogueText, sequenceRule,
             {DVR::DefaultLevelsSequence, lastResort}, log);
    takeList(CarCosts, "CarCosts", JoinIntList(metaData.CarCosts), priceRule, {DVR::DefaultCarCosts}, log);
    takeList(SkinCosts, "SkinCosts", JoinIntList(metaData.SkinCosts), priceRule, {DVR::DefaultColorCosts},
             log);
}

nlohmann::json MainConfig::toJson() const {
    return nlohmann::json{
        {"HeartsSpawnTime", HeartsSpawnTime},
        {"LevelReward", LevelReward},
        {"AdsReward", AdsReward},
        {"OtmenaHodaCost", OtmenaHodaCost},
        {"ShopRvReward", ShopRvReward},
        {"OtmenaHodaFreeCounter", OtmenaHodaFreeCounter},
        {"RoadMapOfferReward", RoadMapOfferReward},
        {"HeartsCost", HeartsCost},
        {"Interstitial_ads", Interstitial_ads},
        {"Timer_interstital_seconds", Timer_interstital_seconds},
        {"Interstital_seconds_after_rv", Interstital_seconds_after_rv},
        {"First_is_level_index", First_is_level_index},
        {"Is_retry_level", Is_retry_level},
        {"Is_level_start", Is_level_start},
        {"Is_level_complete", Is_level_complete},
        {"LevelsSequence", LevelsSequence},
        {"CarCosts", CarCosts},
        {"SkinCosts", SkinCosts},
        {"IsRemout", IsRemout},
        {"UnlockPercentBoost", UnlockPercentBoost},
    };
}

} // namespace tv
