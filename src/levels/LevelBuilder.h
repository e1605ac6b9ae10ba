#pragma once
// Builds the level to play under LevelHolder: the catalogue level named by
// the profile's level number, or a random one once the player has passed the
// end of the catalogue. One per play world.

#include "levels/GameData.h"
#include "levels/LevelController.h"
#include "platform/core/Component.h"
#include "platform/services/Random.h"

#include <cstdint>

namespace tv {

class MainConfig;
class Node;
class World;

// An instance of catalogue level `index` under parent, its car slots dressed
// with the catalogue's cars; null for an index the catalogue lacks.
Object* instantiateLevel(World& world, const GameData& data, size_t index, Node* parent);

class LevelBuilder : public ComponentOf<LevelBuilder> {
public:
    // Levels below this index are never chosen at random.
    static constexpr int kFirstRandomLevel = 4;

    GameData* gameData = nullptr;
    MainConfig* mainConfig = nullptr;
    Ref<Object> LvlObject;
    Ref<::tv::LevelController> LevelController;
    // Its node is the parent of the level object.
    Ref<Object> LevelHolder;
    int32_t LvlIndex = 0;

    ::tv::LevelController* levelController() const { return LevelController.get(); }
    // The catalogue index of the level built last; -1 before the first build.
    int builtLevelIndex() const { return builtIndex_; }

    // The catalogue entry a play world started at road-map level `level`
    // builds: the entry of that number inside the catalogue, past its end the
    // random level the profile holds; -1 when none is held and one is drawn.
    // The level card reads the same, so that it describes what is played.
    static int StartLevelIndex(int32_t level, int levelCount);

    // Adopts a level laid out under LevelHolder by hand.
    void Initialization();
    // Replaces the level object with the level to play. isRestart: the same
    // attempt again (world start, rebuild after a crash).
    void BuildLevel(bool isRestart);

    unsigned phases() const override { return 0; }

private:
    int chooseIndex(int levelCount, bool isRestart);
    int drawRandom(int levelCount);

    int builtIndex_ = -1;
    // Used only when the engine offers no random service.
    Random ownRandom_;
};

} // namespace tv
