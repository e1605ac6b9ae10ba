#include "worlds/Worlds.h"

#include "platform/core/Engine.h"

namespace tv {

namespace {

const char* const kWorldNames[] = {"MainMenu", "RoadMap", "Play", "Garage"};

} // namespace

void registerGameWorlds(Engine& engine) {
    for (int index = 0; index < Engine::kWorldCount; ++index)
        engine.registerWorld(index, [index](World& world) { world.createObject(kWorldNames[index]); });
}

} // namespace tv
