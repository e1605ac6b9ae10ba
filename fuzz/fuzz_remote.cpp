// A remote-variables file's text, taken into the tuning record as the game
// takes it: whatever the values, the record holds every number in its range
// and its lists are usable.

#include "platform/services/JsonRemoteVariables.h"
#include "tuning/MainConfig.h"
#include "tuning/MetaData.h"
#include "tuning/TuningLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ostringstream log;
    tv::JsonRemoteVariables remote(std::string(reinterpret_cast<const char*>(data), size), "remote.json",
                                   log);
    tv::MainConfig config;
    const std::vector<int32_t> catalogue{0, 1, 2, 3, 4, 5};
    config.LoadingDefault(remote, catalogue, tv::MetaData::BuiltIn(), log, catalogue.size());
    namespace limits = tv::tuning_limits;
    if (!limits::kHeartsSpawnTime.contains(config.HeartsSpawnTime) ||
        !limits::kAmount.contains(config.LevelReward) || !limits::kAmount.contains(config.AdsReward) ||
        !limits::kAmount.contains(config.OtmenaHodaCost) || !limits::kAmount.contains(config.HeartsCost) ||
        !limits::kPercent.contains(config.UnlockPercentBoost) ||
        !limits::kLevelIndex.contains(config.First_is_level_index) || config.CarCosts.empty() ||
        config.SkinCosts.empty() || config.LevelsSequence.empty())
        std::abort();
    for (const int32_t entry : config.LevelsSequence)
        if (entry < 0 || entry >= static_cast<int32_t>(catalogue.size()))
            std::abort();
    return 0;
}
