/*
 * Registers a callback that reads the shared tuning record each time it runs.
 */
#include "tuning/TuningDump.h"

#include "platform/core/Engine.h"
#include "tuning/MainConfig.h"

namespace tv {

void addTuningDumpSection(Engine& engine) {
    engine.stateDump().addSection("config", [] { return MainConfig::Shared().toJson(); });
}

} // namespace tv
