#include "levels/LevelBuilder.h"

#include "driving/CarVisualController.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "levels/LevelPrefab.h"
#include "platform/core/Engine.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "profile/Profile.h"

namespace tv {

namespace {

// Puts a car into every car slot of a built level: the body of the catalogue
// car the slot names, in its colour, with the car's own colliders. Parked
// cars stand as static obstacles; a car that moves gets a kinematic body, so
// that its mover carries the colliders along.
void dressCarSlots(World& world, const GameData& data, Object& level) {
    for (CarSlot* slot : level.getComponentsInChildren<CarSlot>(true)) {
        // A model the catalogue lacks parks car 0.
        const int32_t model = data.carTemplate(slot->CarModelIndex) ? slot->CarModelIndex : 0;
        const Object* car = data.carTemplate(model);
        const Object* body = data.carBody(model);
        if (!car || !body)
            continue;
        Object& slotObject = slot->object();
        Object* shown = world.instantiate(*body, &slotObject.node());
        shown->node().setLocalPosition(body->node().localPosition());
        shown->node().setLocalRotation(body->node().localRotation());
        if (CarVisualController* visual = shown->getComponent<CarVisualController>())
            visual->SetupSkin(slot->ColorIndex);
        for (Node* child : car->node().children()) {
            const BoxCollider* box = child->object().getComponent<BoxCollider>();
            if (!box || box->isTrigger())
                continue;
            Object* collider = world.instantiate(child->object(), &slotObject.node());
            collider->node().setLocalPosition(child->localPosition());
            collider->node().setLocalRotation(child->localRotation());
            // A touch reports the collider's own object, which must read as a car.
            collider->setTag(slotObject.tag());
        }
        if (slotObject.getComponent<ObstacleCarPathMooving>())
            slotObject.addComponent<RigidBody>()->setKinematic(true);
    }
}

} // namespace

void LevelBuilder::Initialization() {
    if (LevelHolder && LevelHolder->node().childCount() > 0)
        LvlObject = &LevelHolder->node().child(0)->object();
}

int LevelBuilder::drawRandom(int levelCount) {
    Random* random = world() ? engine().services().random : nullptr;
    return (random ? *random : ownRandom_).range(kFirstRandomLevel, levelCount);
}

int LevelBuilder::chooseIndex(int levelCount, bool isRestart) {
    const int lvl = Profile::Lvl;
    if (lvl < levelCount)
        return std::max(lvl, 0);
    const bool storedValid = Profile::LvlRandom >= 0 && Profile::LvlRandom < levelCount;
    if (isRestart && storedValid)
        return Profile::LvlRandom;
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
    LevelController = nullptr;
    World* w = world();
    if (!gameData || !w || !LevelHolder)
        return;
    const int levelCount = static_cast<int>(gameData->Levels.size());
    if (levelCount <= kFirstRandomLevel)
        return;
    const int index = chooseIndex(levelCount, isRestart);
    const auto& level = gameData->Levels[static_cast<size_t>(index)];
    if (!level)
        return;
    LvlObject = w->instantiate(level->root(), &LevelHolder->node());
    dressCarSlots(*w, *gameData, *LvlObject);
    LevelController = LvlObject->getComponent<::tv::LevelController>();
    builtIndex_ = index;
}

} // namespace tv
