/*
 * Destroys the level object built or adopted before and instantiates the next from the catalogue.
 * A random pick is stored in Profile::LvlRandom, from which a restart rebuilds the same level and
 * StartLevelIndex reports it.
 */
#include "levels/LevelBuilder.h"

#include "levels/ObstacleCars.h"
#include "platform/core/Engine.h"
#include "profile/Profile.h"

namespace tv {

Object* instantiateLevel(World& world, const GameData& data, size_t index, Node* parent) {
    const Prefab* prefab = data.levelTemplate(index);
    if (!prefab)
        return nullptr;
    Object* level = world.instantiate(prefab->root(), parent);
    dressCarSlots(world, data, *level);
    return level;
}

void LevelBuilder::Initialization() {
    if (LevelHolder && LevelHolder->node().childCount() > 0)
        LvlObject = &LevelHolder->node().child(0)->object();
}

int LevelBuilder::drawRandom(int levelCount) {
    Random* random = world() ? engine().services().random : nullptr;
    return (random ? *random : ownRandom_).range(kFirstRandomLevel, levelCount);
}

int LevelBuilder::StartLevelIndex(int32_t level, int levelCount) {
    // With 20 levels, level 19 gives 19 and level -1 gives 0; level 20 gives the held random index
    // if it lies in 0 to 19, else -1.
    if (level < levelCount)
        return std::max(level, 0);
    return Profile::LvlRandom >= 0 && Profile::LvlRandom < levelCount ? Profile::LvlRandom : -1;
}

int LevelBuilder::chooseIndex(int levelCount, bool isRestart) {
    const int lvl = Profile::Lvl;
    // A restart past the end with no usable held index has planned at -1 and falls through to a
    // fresh draw.
    if (const int planned = StartLevelIndex(lvl, levelCount); lvl < levelCount || (isRestart && planned >= 0))
        return planned;
    int index = drawRandom(levelCount);
    // Past the first random level two in a row never repeat (when there is a choice).
    if (lvl > levelCount && !isRestart && levelCount - kFirstRandomLevel >= 2)
        while (index == Profile::LvlRandom)
            index = drawRandom(levelCount);
    Profile::LvlRandom = index;
    return index;
}

void LevelBuilder::BuildLevel(bool isRestart) {
    if (LvlObject) {
        LvlObject->setActive(false);
        if (World* w = LvlObject->world())
            w->destroy(LvlObject.get());
        LvlObject = nullptr;
    }
    // Cleared before the early returns, so that none of them leaves a controller of the level just
    // removed.
    LevelController = nullptr;
    World* w = world();
    if (!gameData || !w || !LevelHolder)
        return;
    const int levelCount = static_cast<int>(gameData->levelCount());
    if (levelCount <= kFirstRandomLevel)
        return;
    const int index = chooseIndex(levelCount, isRestart);
    LvlObject = instantiateLevel(*w, *gameData, static_cast<size_t>(index), &LevelHolder->node());
    if (!LvlObject)
        return;
    LevelController = LvlObject->getComponent<::tv::LevelController>();
    // Set only after a successful build; a failed one keeps the earlier index.
    builtIndex_ = index;
}

} // namespace tv
