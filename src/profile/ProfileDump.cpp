/*
 * Registers a callback that answers null JSON until SaveSystem::IsInit is set, so start-up
 * defaults never pass for a loaded profile.
 */
#include "profile/ProfileDump.h"

#include "platform/core/Engine.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"

namespace tv {

void addProfileDumpSection(Engine& engine) {
    engine.stateDump().addSection("profile",
                                  [] { return SaveSystem::IsInit ? Profile::toJson() : nlohmann::json(); });
}

} // namespace tv
