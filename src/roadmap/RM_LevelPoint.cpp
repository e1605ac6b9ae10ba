/*
 * Switches one road-map point's objects on and off according to the stored record. The star count
 * is read afresh by Index on each call and never kept here, so SetIndex has to run before SetLock
 * or SetUnlock. ChooseLevel goes by what is on screen instead: it asks whether the unlocked look
 * is active, not what the record says.
 */
#include "roadmap/RM_LevelPoint.h"

#include "common/ScreenKit.h"
#include "driving/EditorPathFolower.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Label.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "roadmap/RoadMapOffer.h"

#include <algorithm>
#include <string>

namespace tv {

namespace {

// A stored score outside 0..3 counts as the nearest of them.
int32_t storedStars(int32_t level) {
    return std::clamp(SaveSystem::GetPlayerScore(level), 0, 3);
}

} // namespace

float RM_LevelPoint::pointPosition() const {
    return editorPathFolower ? editorPathFolower->position() : 0.0f;
}

int32_t RM_LevelPoint::starCount() const {
    return storedStars(Index);
}

void RM_LevelPoint::SetIndex(int32_t Value, GameScreens* NewUIController) {
    UiController = NewUIController;
    Index = Value;
    // Index counts from 0 and the label from 1, so index 4 reads "5". Widening first keeps the
    // addition from overflowing at the largest int32_t.
    if (LvlTxt)
        LvlTxt->setText(std::to_string(static_cast<int64_t>(Value) + 1));
    setActive(Current, Index == Profile::Lvl);
    // The offer is made anew on every visit, so it is back after it was taken.
    if (Index == Profile::Lvl && storedStars(0) >= 1 && AdsOffer && world()) {
        Object* offer =
            world()->instantiate(*AdsOffer, AdsOfferPosition ? &AdsOfferPosition->node() : nullptr);
        offer->setActive(true);
        if (RoadMapOffer* o = offer->getComponentInChildren<RoadMapOffer>(true))
            o->Initialization(NewUIController ? NewUIController->mapOfferCost() : 0);
    }
    if (starCount() >= 1)
        SetLocalPositionHolder(0.0f);
}

void RM_LevelPoint::ChooseLevel() {
    // A missing Unlock, or one under an inactive parent, counts as locked.
    if (Unlock && Unlock->activeInHierarchy()) {
        if (UiController)
            UiController->ChooseLevel(Index, true);
    } else {
        pulse(*this, HapticPulse::Failure);
    }
}

void RM_LevelPoint::SetLocalPositionHolder(float newY) {
    if (!Holder)
        return;
    const glm::vec3 p = Holder->node().localPosition();
    Holder->node().setLocalPosition({p.x, newY, p.z});
}

void RM_LevelPoint::SetLock() {
    if (starCount() >= 1) {
        SetUnlock();
        return;
    }
    setActive(Lock, true);
    setActive(Unlock, false);
    setActive(Select, false);
}

void RM_LevelPoint::DisabledStars() {
    for (const Ref<Object>& star : Stars)
        setActive(star, false);
}

void RM_LevelPoint::SetUnlock() {
    setActive(Lock, false);
    setActive(Unlock, true);
    const int32_t shown = starCount();
    // With 2 stars stored, objects 0 and 1 are switched on and object 2 off, so stars left over
    // from an earlier state disappear too.
    for (size_t i = 0; i < Stars.size(); ++i)
        setActive(Stars[i], static_cast<int32_t>(i) < shown);
    setActive(Select, true);
}

void RM_LevelPoint::SetSelect(bool State) {
    setActive(Select, State);
}

} // namespace tv
