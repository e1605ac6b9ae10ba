#pragma once
// The effective tuning that the game reads: one record shared by all worlds,
// filled from the remote variables once they are ready, from the built-in
// MetaData and the catalogue's level sequence until then.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tv {

class MetaData;
class RemoteVariables;

class MainConfig {
public:
    int32_t HeartsSpawnTime = 0;
    int32_t LevelReward = 0;
    int32_t AdsReward = 0;
    int32_t OtmenaHodaCost = 0;
    int32_t ShopRvReward = 0;
    int32_t OtmenaHodaFreeCounter = 0;
    int32_t RoadMapOfferReward = 0;
    int32_t HeartsCost = 0;
    bool Interstitial_ads = false;
    int32_t Timer_interstital_seconds = 0;
    int32_t Interstital_seconds_after_rv = 0;
    int32_t First_is_level_index = 0;
    bool Is_retry_level = false;
    bool Is_level_start = false;
    bool Is_level_complete = false;
    std::vector<int32_t> LevelsSequence;
    std::vector<int32_t> CarCosts;
    std::vector<int32_t> SkinCosts;
    // The record holds the remote values.
    bool IsRemout = false;
    int32_t UnlockPercentBoost = 0;

    int32_t heartsSpawnTime() const { return HeartsSpawnTime; }
    int32_t levelReward() const { return LevelReward; }
    int32_t adsReward() const { return AdsReward; }
    int32_t otmenaHodaCost() const { return OtmenaHodaCost; }
    int32_t shopRvReward() const { return ShopRvReward; }
    int32_t otmenaHodaFreeCounter() const { return OtmenaHodaFreeCounter; }
    int32_t roadMapOfferReward() const { return RoadMapOfferReward; }
    int32_t heartsCost() const { return HeartsCost; }
    bool interstitial_ads() const { return Interstitial_ads; }
    int32_t timer_interstital_seconds() const { return Timer_interstital_seconds; }
    int32_t interstital_seconds_after_rv() const { return Interstital_seconds_after_rv; }
    int32_t first_is_level_index() const { return First_is_level_index; }
    bool is_retry_level() const { return Is_retry_level; }
    bool is_level_start() const { return Is_level_start; }
    bool is_level_complete() const { return Is_level_complete; }
    const std::vector<int32_t>& levelsSequence() const { return LevelsSequence; }
    const std::vector<int32_t>& carCosts() const { return CarCosts; }
    const std::vector<int32_t>& skinCosts() const { return SkinCosts; }
    bool isRemount() const { return IsRemout; }
    int32_t unlockPercentBoost() const { return UnlockPercentBoost; }

    // The record every world shares; it lives for the whole run.
    static MainConfig& Shared();

    // Fills the record from `remote` when it is ready, else from `metaData` and the
    // catalogue's level sequence (GameData's LevelsSequence). A remote integer out of
    // its range (tuning/TuningLimits.h) takes its built-in default; a list that cannot
    // be parsed, or holds an entry out of range, keeps its previous value (the
    // built-in default when it had none). Each is reported as one line on `log`.
    // With the catalogue's level count given, sequence entries must name its levels.
    void LoadingDefault(RemoteVariables& remote, const std::vector<int32_t>& catalogueLevelsSequence,
                        const MetaData& metaData);
    void LoadingDefault(RemoteVariables& remote, const std::vector<int32_t>& catalogueLevelsSequence,
                        const MetaData& metaData, std::ostream& log, size_t catalogueLevelCount = 0);

    // Every field by its name, for state dumps.
    nlohmann::json toJson() const;
};

} // namespace tv
