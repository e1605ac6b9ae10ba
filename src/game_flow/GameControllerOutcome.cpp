#include "game_flow/GameController.h"

#include "common/Limits.h"
#include "common/ScreenKit.h"
#include "driving/PlayerController.h"
#include "levels/LevelController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Haptics.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The parked car is shown in its spot this long before it joins the obstacles.
constexpr float kParkingConfirmWait = 0.5f;
// From the win to the win screen, and the extra time a bonus effect needs.
constexpr float kWinScreenWait = 0.5f;
constexpr float kBonusEffectWait = 0.5f;
// Wins counted towards one roulette ticket.
constexpr int32_t kWinsPerTicket = 3;

LevelController::SettingsType settingsOf(const LevelController* level, int32_t move) {
    // A missing level, a negative move or a list that is too short counts as Usual, which has no
    // bonus effect.
    if (!level || move < 0 || static_cast<size_t>(move) >= level->SettingsTypes.size())
        return LevelController::SettingsType::Usual;
    return level->SettingsTypes[static_cast<size_t>(move)];
}

bool hasBonus(LevelController::SettingsType type) {
    return type == LevelController::SettingsType::Energy || type == LevelController::SettingsType::Gas;
}

} // namespace

void GameController::Wincheck() {
    if (WinCheck || Lose || IsTimeIsOver)
        return;
    WinCheck = true;
    startRoutine("WinCheckIE", WinCheckIE());
}

Routine GameController::WinCheckIE() {
    StopObstacleCarPath();
    LevelController* level = Level();
    Object* levelNode = level ? &level->object() : nullptr;
    // Read before MoveCount goes up below, since the bonus belongs to the car just parked.
    const LevelController::SettingsType bonus = settingsOf(level, MoveCount);
    if (playerController) {
        if (bonus == LevelController::SettingsType::Energy && EnergyEffect)
            playerController->DopEffect(EnergyEffect.get(), levelNode);
        else if (bonus == LevelController::SettingsType::Gas && FuelEffect)
            playerController->DopEffect(FuelEffect.get(), levelNode);
    }
    if (uiController)
        uiController->SucsesfullParking(MoveCount);
    MoveCount += 1;
    if (playerController)
        playerController->ParkingEffect(levelNode);
    pulse(*this, HapticPulse::Success);
    co_await WaitSeconds{kParkingConfirmWait};
    if (playerController)
        playerController->DropCar(ParkingCarHolder.get(), true);
    // The level may have been rebuilt during the wait; count its cars now.
    level = Level();
    const int32_t paths = level ? static_cast<int32_t>(level->PlayerPaths.size()) : 0;
    // With 3 paths, counts 1 and 2 set up another move and count 3 wins.
    if (MoveCount < paths) {
        SetLevelSettings();
        // With a car parked there is a move to take back.
        if (uiController) {
            uiController->SetOtmenaHodaButton(true);
            uiController->CheckTutorialForOtmenaHoda();
        }
    } else {
        Win();
    }
    stopRoutine("WinCheckIE");
}

void GameController::Win() {
    if (WinBool || Lose)
        return;
    if (uiController && uiController->isLeaving())
        return;
    if (uiController) {
        uiController->SetLeavePanel(false);
        uiController->SetUiBlocker(true);
    }
    WinBool = true;
    Profile::Lvl = limits::addClamped(Profile::Lvl, 1, 0, limits::kMaxLevel);
    Profile::LvlInter = limits::addClamped(Profile::LvlInter, 1, 0, limits::kMaxCounter);
    Profile::IsNewLevel = true;
    Profile::LvlReward = limits::addClamped(Profile::LvlReward, 1, 0, limits::kMaxCounter);
    // The whole win is stored in its own frame, with the level it opens: the
    // won level's stars, the reward the win screen shows and, at every third
    // win counted, a ticket. Going on only shows the coins, and leaving by
    // home keeps it all.
    const bool firstLevelHadStars = SaveSystem::GetPlayerScore(0) > 0;
    SaveLevelProgress();
    WinFirstStars = !firstLevelHadStars && SaveSystem::GetPlayerScore(0) > 0;
    WinReward = mainConfig ? std::max(0, mainConfig->LevelReward) : 0;
    Profile::Money = limits::addMoney(Profile::Money, WinReward);
    WinTicket = Profile::LvlReward >= kWinsPerTicket;
    if (WinTicket) {
        Profile::Tickets = limits::addMoney(Profile::Tickets, 1);
        Profile::LvlReward = 0;
    }
    TaskComplete = true;
    // The time task: whole seconds of game time since this attempt was built.
    TimePlus = static_cast<int32_t>(std::floor(engine().time() - attemptStart_ + 1e-6));
    const LevelController* level = Level();
    const int32_t beatTime = level ? level->BeatTime : 0;
    if (TimePlus > beatTime) {
        Score += 1;
    } else {
        TaskTime = true;
        Score += 2;
    }
    startRoutine("WinIE", WinIE());
    if (AnalyticsService* analytics = engine().services().analytics)
        analytics->levelCompleted();
}

Routine GameController::WinIE() {
    co_await WaitSeconds{kWinScreenWait};
    // MoveCount already stands past the last car, so its settings are at MoveCount - 1. A bonus
    // there brings the total wait to 1 second.
    if (hasBonus(settingsOf(Level(), MoveCount - 1)))
        co_await WaitSeconds{kBonusEffectWait};
    if (uiController)
        uiController->CallWinMenu(Profile::Lvl);
    stopRoutine("WinIE");
}

void GameController::DinamycLose() {
    if (IsTimeIsOver || WinBool)
        return;
    if (uiController)
        uiController->FailParking(MoveCount);
    Lose = true;
    AnalyticsLevelFailed("Oops");
}

void GameController::StaticLose() {
    if (IsTimeIsOver || WinBool)
        return;
    if (uiController)
        uiController->CrashCar(MoveCount);
    Lose = true;
    AnalyticsLevelFailed("Fail");
}

void GameController::LoseVoid(float newReloadTime) {
    if (WinBool)
        return;
    ReloadTime = newReloadTime;
    // The routine does not rebuild the level itself; after ReloadTime seconds it calls CarsOut on
    // the screens.
    startRoutine("ReloadIE", ReloadIE());
}

Routine GameController::ReloadIE() {
    co_await WaitSeconds{ReloadTime};
    if (uiController)
        uiController->CarsOut();
    stopRoutine("ReloadIE");
}

void GameController::Retry() {
    // Only marks the attempt as lost; the next CreateLevel hands this to BuildLevel.
    Lose = true;
    WinBool = false;
}

void GameController::RewaindHod() {
    isRewaind = true;
}

void GameController::RewardAddLastChance() {
    isLastChance = true;
    // With Lose cleared, Wincheck and Win accept results again in the same attempt.
    Lose = false;
}

void GameController::CarsOut() {
    if (uiController)
        uiController->CarsOut();
}

} // namespace tv
