#pragma once
// The tuning that ships with the game (data/meta_data.json), used while the
// remote variables are not ready.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tv {

class MetaData {
public:
    int32_t HeartsSpawnTime = 0;
    int32_t LevelReward = 100;
    int32_t AdsReward = 100;
    int32_t OtmenaHodaCost = 20;
    int32_t ShopRvReward = 100;
    int32_t OtmenaHodaFreeCounter = 3;
    int32_t RoadMapOfferReward = 0;
    int32_t HeartsCost = 0;
    std::vector<int32_t> CarCosts;
    std::vector<int32_t> SkinCosts;
    std::vector<int32_t> LampCosts;
    bool Interstitial_ads = false;
    int32_t Timer_interstital_seconds = 0;
    int32_t Interstital_seconds_after_rv = 0;
    int32_t First_is_level_index = 0;
    bool Is_retry_level = false;
    bool Is_level_start = false;
    bool Is_level_complete = false;
    int32_t UnlockPercentBoost = 0;

    int32_t heartsSpawnTime() const { return HeartsSpawnTime; }
    int32_t levelReward() const { return LevelReward; }
    int32_t adsReward() const { return AdsReward; }
    int32_t otmenaHodaCost() const { return OtmenaHodaCost; }
    int32_t shopRvReward() const { return ShopRvReward; }
    int32_t otmenaHodaFreeCounter() const { return OtmenaHodaFreeCounter; }
    int32_t roadMapOfferReward() const { return RoadMapOfferReward; }
    int32_t heartsCost() const { return HeartsCost; }
    const std::vector<int32_t>& carCosts() const { return CarCosts; }
    const std::vector<int32_t>& skinCosts() const { return SkinCosts; }
    const std::vector<int32_t>& lampCosts() const { return LampCosts; }
    bool interstitial_ads() const { return Interstitial_ads; }
    int32_t timer_interstital_seconds() const { return Timer_interstital_seconds; }
    int32_t interstital_seconds_after_rv() const { return Interstital_seconds_after_rv; }
    int32_t first_is_level_index() const { return First_is_level_index; }
    bool is_retry_level() const { return Is_retry_level; }
    bool is_level_start() const { return Is_level_start; }
    bool is_level_complete() const { return Is_level_complete; }
    int32_t unlockPercentBoost() const { return UnlockPercentBoost; }

    // The shipped values compiled in: what the game uses when the file is refused.
    static MetaData BuiltIn();

    // Every field by its name.
    nlohmann::json toJson() const;
    // Takes every field, checked for kind and range; unknown fields are refused too.
    // On refusal `error` reads "place: reason".
    static std::optional<MetaData> FromJson(const nlohmann::json& json, std::string& error);
    // Largest file read (docs/tuning.md).
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    // On refusal `error` reads "path: place: reason".
    static std::optional<MetaData> LoadFile(const std::filesystem::path& file, std::string& error);
    // The same for the file's text; `source` names it in errors.
    static std::optional<MetaData> Parse(const std::string& text, const std::string& source,
                                         std::string& error);
    // The file's record, or the built-in one with the refusal written to `log` as one line.
    static MetaData LoadOrBuiltIn(const std::filesystem::path& file, std::ostream& log);

    bool operator==(const MetaData&) const = default;
};

} // namespace tv
