#pragma once
// The tuning that ships with the game (data/meta_data.json), used while the
// remote variables are not ready. Its scalar values are the table of
// tuning/TuningFields.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tuning/TuningFields.h"

namespace tv {

class MetaData : public TuningScalars {
public:
    // A record before any file is read: a few prices and rewards start set.
    MetaData() {
        LevelReward = 100;
        AdsReward = 100;
        OtmenaHodaCost = 20;
        ShopRvReward = 100;
        OtmenaHodaFreeCounter = 3;
    }

    std::vector<int32_t> CarCosts;
    std::vector<int32_t> SkinCosts;
    std::vector<int32_t> LampCosts;

    const std::vector<int32_t>& carCosts() const { return CarCosts; }
    const std::vector<int32_t>& skinCosts() const { return SkinCosts; }
    const std::vector<int32_t>& lampCosts() const { return LampCosts; }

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
