/*
 * Builds the road map and plays the move to a newly won level. RoadMapInitialization lays out the
 * points, opens those reached, totals the stars and places the car. If Profile::IsNewLevel is set
 * it then hands over to RoadMapEffectIE, which keeps map input off until the new point is open;
 * otherwise input is on at once. A point's position in rm_LevelPoints is its level number, counted
 * from zero, so the layout must come before the points are indexed. The map's video offer
 * remembers its link until the reward arrives.
 */
#include "ui/UiController.h"

#include "common/Limits.h"
#include "common/ScreenKit.h"
#include "levels/GameData.h"
#include "platform/core/Object.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"
#include "ui/NewLevelEffectModule.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tv {

namespace {

// A stored score outside 0..3 counts as the nearest of them.
int32_t starsOf(int32_t level) {
    return std::clamp(SaveSystem::GetPlayerScore(level), 0, 3);
}

void showLabel(const Ref<Label>& label, bool shown) {
    if (label)
        label->object().setActive(shown);
}

void play(Animation* animation) {
    if (animation)
        animation->Play();
}

} // namespace

// Reads the same setting that GetRewardRoadMapOffer pays out.
int32_t UiController::mapOfferCost() const {
    return mainConfig ? mainConfig->RoadMapOfferReward : 0;
}

namespace {

// The furthest level the profile has reached; a broken stored level counts as the first.
int64_t reachedLevel() {
    return std::max<int64_t>({Profile::Lvl, Profile::RecordLvl, 0});
}

} // namespace

// With 50 levels in the sequence and level index 52 reached, the map has 53 points, if the cap
// allows that many. The sums are 64-bit so that adding one to a huge stored level cannot overflow.
// Without a config the upper bound is kMaxPointsPastSequence alone, which must then be at least 1
// for the clamp to be valid.
int32_t UiController::LevelsOnMap() const {
    const int64_t sequence = mainConfig ? static_cast<int64_t>(mainConfig->LevelsSequence.size()) : 0;
    // Every level of the sequence; past it the levels reached, up to
    // kMaxPointsPastSequence more (a stored level far beyond play stands at the last).
    return static_cast<int32_t>(
        std::clamp<int64_t>(std::max(sequence, reachedLevel() + 1), 1, sequence + kMaxPointsPastSequence));
}

void UiController::SetGlobalRoadStars() {
    showLabel(GlobalStarsText1, false);
    showLabel(GlobalStarsText10, false);
    showLabel(GlobalStarsText100, false);
    int32_t sum = 0;
    const int32_t count = LevelsOnMap();
    for (int32_t i = 0; i < count; ++i)
        sum += starsOf(i);
    // One label per digit count: 7 stars use GlobalStarsText1, 42 use GlobalStarsText10, and 100
    // or more use GlobalStarsText100. The three were hidden above so that a label from an earlier
    // count does not stay up.
    const Ref<Label>& label = sum >= 100  ? GlobalStarsText100
                              : sum >= 10 ? GlobalStarsText10
                                          : GlobalStarsText1;
    if (label)
        label->setText(std::to_string(sum) + " / " + std::to_string(kStarsPerPoint * count));
    showLabel(label, true);
    // The first count of a run only sets the mark; a record is a rise within the run.
    if (Profile::GlobalScoreCount == -1) {
        // -1 means nothing has been counted yet. A later, lower sum leaves the mark where it is.
        Profile::GlobalScoreCount = sum;
    } else if (sum > Profile::GlobalScoreCount) {
        if (gameController)
            gameController->AnalyticsDesignEvent("NewScoreRecord", std::to_string(sum));
        Profile::GlobalScoreCount = sum;
    }
}

void UiController::RoadMapInitialization() {
    if (roadMapPoints) {
        // Old links are dropped before the new layout is taken in, so indexes match the points
        // laid out now.
        rm_LevelPoints.clear();
        for (LevelPointLink* point : roadMapPoints->LayOutLevelPoints(LevelsOnMap()))
            rm_LevelPoints.emplace_back(point);
    }
    ChooseLevelIndex = Profile::Lvl;
    for (size_t i = 0; i < rm_LevelPoints.size(); ++i) {
        LevelPointLink* point = rm_LevelPoints[i].get();
        if (!point)
            continue;
        // With RecordLvl 3 and Lvl 4, points 0 to 4 are open and point 5 is locked.
        const auto level = static_cast<int32_t>(i);
        point->SetIndex(level, this);
        // The level to play next stays open too: wins move Lvl on, not RecordLvl.
        if (std::max(Profile::RecordLvl, Profile::Lvl) < level)
            point->SetLock();
        else
            point->SetUnlock();
    }
    SetGlobalRoadStars();
    if (rm_LevelPoints.empty())
        return;
    // A level number the map cannot show (a broken one) stands at the nearest point.
    const auto last = static_cast<int64_t>(rm_LevelPoints.size()) - 1;
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(Profile::Lvl), 0, last);
    // After a win the car starts one point back: Lvl 4 gives current 3 and next 4. At level 0 both
    // are point 0, and without a new level both are the same point, so the car has no way to go.
    const int64_t current = Profile::IsNewLevel ? std::clamp<int64_t>(next - 1, 0, last) : next;
    CurrentLevel = rm_LevelPoints[static_cast<size_t>(current)];
    NewLevel = rm_LevelPoints[static_cast<size_t>(next)];
    if (roadMapCarMoover && CurrentLevel && NewLevel) {
        const Object* car = gameData ? gameData->carTemplate(Profile::PlayerCarIndex) : nullptr;
        // A car index without a template falls back to the first car.
        if (!car && gameData)
            car = gameData->carTemplate(0);
        roadMapCarMoover->Initizalization(CurrentLevel->pointPosition(), NewLevel->pointPosition(), car);
    }
    if (mapMoover)
        mapMoover->Initialization();
    if (Profile::IsNewLevel) {
        startRoutine("RoadMapEffectIE", RoadMapEffectIE());
    } else if (mapMoover) {
        mapMoover->SetIsMove(true);
        mapMoover->SetControl(true);
    }
}

Routine UiController::RoadMapEffectIE() {
    // Cleared at the start so that the next opening of the map does not play the move again. The
    // start and end points were already chosen from it.
    Profile::IsNewLevel = false;
    if (mapMoover) {
        // The rig follows the car and the map takes no input until the new level is open.
        mapMoover->SetIsMove(false);
        mapMoover->SetControl(false);
    }
    if (CurrentLevel && NewLevel) {
        CurrentLevel->SetSelect(true);
        // Initialization has opened this point already; it is locked again so that the unlocking
        // can be shown at the end.
        NewLevel->SetLock();
        NewLevel->SetSelect(false);
        CurrentLevel->DisabledStars();
        CurrentLevel->SetLocalPositionHolder(1.0f);
    }
    co_await WaitSeconds{0.6f};
    if (newLevelEffectModule && CurrentLevel)
        newLevelEffectModule->SetHolder(CurrentLevel->holder());
    const int32_t stars = CurrentLevel ? starsOf(CurrentLevel->index()) : 0;
    auto showStar = [this](size_t star) {
        if (CurrentLevel && star < CurrentLevel->stars().size())
            setActive(CurrentLevel->stars()[star], true);
        Pulse(HapticPulse::Selection);
    };
    if (stars >= 1) {
        showStar(0);
        co_await WaitSeconds{0.25f};
    }
    // The car sets off after the first star, and further stars appear while it drives. With two
    // stars the order is star, car, star; with none the car leaves straight away.
    if (roadMapCarMoover)
        roadMapCarMoover->SetMove();
    if (stars >= 2) {
        showStar(1);
        co_await WaitSeconds{0.25f};
    }
    if (stars >= 3) {
        showStar(2);
        co_await WaitSeconds{0.25f};
    }
    // Without a car mover the wait passes at once, so the routine still reaches the steps that
    // open the level and return control.
    co_await WaitUntil{[this] { return !roadMapCarMoover || roadMapCarMoover->effectDone1(); }};
    if (NewLevel) {
        NewLevel->SetSelect(true);
        play(NewLevel->selectAnim());
    }
    co_await WaitUntil{[this] { return !roadMapCarMoover || roadMapCarMoover->effectDone2(); }};
    if (NewLevel)
        play(NewLevel->lockAnim());
    co_await WaitSeconds{0.5f};
    if (NewLevel) {
        NewLevel->SetUnlock();
        play(NewLevel->unlockAnim());
        ChooseLevelIndex = NewLevel->index();
        ChooseLevel(NewLevel->index(), true);
    }
    // The rig gets its position before movement and input come back.
    if (mapMoover) {
        mapMoover->SetMooverPosition();
        mapMoover->SetIsMove(true);
        mapMoover->SetControl(true);
    }
    stopRoutine("RoadMapEffectIE");
}

void UiController::SetRoadMap(bool State) {
    setActive(RoadMap, State);
    MediumPulse();
}

void UiController::RewardRoadMapOffer(MapOfferLink* offer) {
    // Kept before the video is asked for, so that the reward can find the offer to take off the
    // map.
    roadMapOffer = offer;
    if (gameController)
        gameController->ShowRewardedVideo(placement::kRoadMapOffer);
    MediumPulse();
}

void UiController::GetRewardRoadMapOffer() {
    MoneyEffectActive(Mainmenu ? Mainmenu->node().position() : glm::vec3(0.0f),
                      mainConfig ? mainConfig->RoadMapOfferReward : 0);
    if (roadMapOffer)
        roadMapOffer->DeactiveObject();
    // Starting the money effect raised the blocker. It is lowered right away, so the map can be
    // used while the coins are still counting; the money itself is already credited.
    SetUiBlocker(false);
}

} // namespace tv
