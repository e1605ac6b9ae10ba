// The shipped tuning record's text: refused with a reason, or a record whose
// every number lies in its range.

#include "tuning/MetaData.h"
#include "tuning/TuningLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto record =
        tv::MetaData::Parse(std::string(reinterpret_cast<const char*>(data), size), "meta.json", error);
    if (record.has_value() == !error.empty())
        std::abort();
    if (record) {
        namespace limits = tv::tuning_limits;
        if (!limits::kHeartsSpawnTime.contains(record->HeartsSpawnTime) ||
            !limits::kAmount.contains(record->LevelReward) || !limits::kAmount.contains(record->HeartsCost) ||
            !limits::kPercent.contains(record->UnlockPercentBoost) || record->CarCosts.empty() ||
            record->CarCosts.size() > limits::kMaxItems)
            std::abort();
    }
    return 0;
}
