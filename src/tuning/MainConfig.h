#pragma once
// The effective tuning that the game reads: one record shared by all worlds,
// filled from the remote variables once they are ready, from the built-in
// MetaData and the catalogue's level sequence until then. Its scalar values
// are the table of tuning/TuningFields.h.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tuning/TuningFields.h"

namespace tv {

class MetaData;
class RemoteVariables;

class MainConfig : public TuningScalars {
public:
    std::vector<int32_t> LevelsSequence;
    std::vector<int32_t> CarCosts;
    std::vector<int32_t> SkinCosts;
    // The record holds the remote values.
    bool IsRemout = false;

    const std::vector<int32_t>& levelsSequence() const { return LevelsSequence; }
    const std::vector<int32_t>& carCosts() const { return CarCosts; }
    const std::vector<int32_t>& skinCosts() const { return SkinCosts; }
    bool isRemount() const { return IsRemout; }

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
