#include "tuning/MainConfig.h"

#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/RemoteVariables.h"
#include "tuning/DVR.h"
#include "tuning/IntList.h"
#include "tuning/MetaData.h"

namespace tv {

namespace {

// A list text that cannot be parsed must not leave the record unusable: the
// list keeps what it held, or takes its built-in default when it held nothing.
void takeList(std::vector<int32_t>& list, const char* name, const std::string& text, const char* builtIn,
              std::ostream& log) {
    std::string why;
    if (auto parsed = ParseIntList(text, &why)) {
        list = std::move(*parsed);
        return;
    }
    const bool keep = !list.empty();
    log << "tarvello: tuning list " << name << " \"" << text << "\" is refused, " << why << "; "
        << (keep ? "keeping its previous value" : "using its built-in default") << '\n';
    if (!keep) {
        list = *ParseIntList(builtIn);
    }
}

} // namespace

MainConfig& MainConfig::Shared() {
    static MainConfig shared;
    return shared;
}

void MainConfig::LoadingDefault(RemoteVariables& remote, const std::vector<int32_t>& catalogueLevelsSequence,
                                const MetaData& metaData) {
    LoadingDefault(remote, catalogueLevelsSequence, metaData, std::cerr);
}

void MainConfig::LoadingDefault(RemoteVariables& remote, const std::vector<int32_t>& catalogueLevelsSequence,
                                const MetaData& metaData, std::ostream& log) {
    if (remote.isReady()) {
        HeartsSpawnTime = DVR::EconomyHeartsRecoveryTimeSeconds(remote);
        LevelReward = DVR::EconomyLevelRewardDefault(remote);
        AdsReward = DVR::EconomyLevelRewardAds(remote);
        OtmenaHodaCost = DVR::EconomyCancelMoveCost(remote);
        ShopRvReward = DVR::EconomyGarrageRvReward(remote);
        OtmenaHodaFreeCounter = DVR::EconomyFreeCancelMoveCounter(remote);
        RoadMapOfferReward = DVR::EconomyRoadmapRvReward(remote);
        HeartsCost = DVR::EconomyHeartCost(remote);
        Interstitial_ads = DVR::InterstitialAds(remote);
        Timer_interstital_seconds = DVR::TimerInterstitalSeconds(remote);
        Interstital_seconds_after_rv = DVR::InterstitalSecondsAfterRv(remote);
        First_is_level_index = DVR::FirstIsLevelIndex(remote);
        Is_retry_level = DVR::IsRetryLevel(remote);
        Is_level_start = DVR::IsLevelStart(remote);
        Is_level_complete = DVR::IsLevelComplete(remote);
        UnlockPercentBoost = DVR::EconomyUnlockPercent(remote);

        takeList(LevelsSequence, "S_LEVELS_SEQUENCE", DVR::LevelsSequence(remote), DVR::DefaultLevelsSequence,
                 log);
        takeList(CarCosts, "S_ECONOMY_CAR_COSTS", DVR::EconomyCarCosts(remote), DVR::DefaultCarCosts, log);
        takeList(SkinCosts, "S_ECONOMY_COLOR_COSTS", DVR::EconomyColorCosts(remote), DVR::DefaultColorCosts,
                 log);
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
    takeList(LevelsSequence, "LevelsSequence", JoinIntList(catalogueLevelsSequence),
             DVR::DefaultLevelsSequence, log);
    takeList(CarCosts, "CarCosts", JoinIntList(metaData.CarCosts), DVR::DefaultCarCosts, log);
    takeList(SkinCosts, "SkinCosts", JoinIntList(metaData.SkinCosts), DVR::DefaultColorCosts, log);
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
