/*
 * Carries the player from the end of a level onward: the win menu, the car unlock bar, the next
 * level, a restart or the lose menu. Going on pays the reward and saves progress, then NextLevelIE
 * leads to the blackout or, while a car is waiting to be unlocked, to the unlock screen. There
 * UnlockMenuIE sets the target and physicsStep moves the bar, with PercentStart as the signal
 * between them. The interstitial comes before the reward when no car is waiting, and after the
 * unlock screen otherwise. A restart after a win takes that win back first.
 */
#include "ui/UiController.h"

#include "common/Limits.h"
#include "common/ScreenKit.h"
#include "game_flow/ReloadingController.h"
#include "levels/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Random.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

void setText(const Ref<Label>& label, std::string text) {
    if (label)
        label->setText(std::move(text));
}

std::string percentText(int32_t percent) {
    return std::to_string(percent) + "%";
}

} // namespace

int32_t UiController::CarCount() const {
    return mainConfig ? static_cast<int32_t>(mainConfig->CarCosts.size()) : 0;
}

// Win menu.

void UiController::CallWinMenu(int32_t) {
    // The caller passes Profile::Lvl; the labels read it directly.
    const int32_t level = Profile::Lvl;
    setText(PlayerScoreCounterTxt, std::to_string(level));
    // The win has counted itself and given the ticket of its group already.
    const bool ticketDue = gameController && gameController->WinTicket;
    setActive(Reward1Lvl, !ticketDue);
    setActive(Reward3Lvl, ticketDue);
    SetWinRewards();

    const std::vector<std::string>* names = gameData ? &gameData->UserNames : nullptr;
    Random* random = world() ? engine().services().random : nullptr;
    // Names are drawn independently, so one can appear in several rows. Without a random source
    // the rows show the first name, and without names they keep their text.
    for (const Ref<Label>& row : NamesLeaderBoard) {
        if (!names || names->empty())
            break;
        const int count = static_cast<int>(names->size());
        const int pick = random ? random->range(0, count) : 0;
        setText(row, (*names)[static_cast<size_t>(pick)]);
    }
    // The first two rows show the current level and the rest one less.
    for (size_t i = 0; i < WinCounterTexts.size(); ++i)
        setText(WinCounterTexts[i], std::to_string(i < 2 ? level : level - 1));
    // With Place 500 the rows read #482, #483, #484 and so on. The third is 16 places up, which is
    // where PlayerPlaceTxtIE stops counting.
    for (size_t i = 0; i < PlaceCountersText.size(); ++i)
        setText(PlaceCountersText[i],
                std::string("#").append(std::to_string(static_cast<int32_t>(i) + Profile::Place - 18)));

    setActive(WinMenu, true);
    playSound(*this, sounds::kWin);
    if (level >= 4) {
        if (WinMenuAnimator)
            WinMenuAnimator->Play("WinMenu");
        startRoutine("PlayerPlaceTxtIE", PlayerPlaceTxtIE());
    } else if (WinMenuAnimator) {
        WinMenuAnimator->Play("WinBezliderBorda");
    }
    if (uiController)
        uiController->SetUiBlocker(false);
}

Routine UiController::PlayerPlaceTxtIE() {
    // The count runs on a copy, from #500 to #484 for example. The profile takes the same 16
    // places in one step at the end, held within its limits, so a routine stopped early leaves the
    // stored place alone.
    int32_t place = Profile::Place;
    setText(PlayerPlaceTxt, std::string("#").append(std::to_string(place)));
    co_await WaitSeconds{0.5f};
    for (int step = 0; step < 16; ++step) {
        co_await WaitSeconds{0.075f};
        --place;
        setText(PlayerPlaceTxt, std::string("#").append(std::to_string(place)));
        Pulse(HapticPulse::Selection);
    }
    Profile::Place = limits::addClamped(Profile::Place, -16, limits::kMinPlace, limits::kMaxPlace);
    stopRoutine("PlayerPlaceTxtIE");
}

void UiController::StartWinMenuReveal() {
    startRoutine("CallWinMenuIE", CallWinMenuIE());
}

Routine UiController::CallWinMenuIE() {
    SetUiBlocker(false);
    setActive(ContinueButton, false);
    setActive(winmenu_ContinueButton, false);
    setActive(winmenu_AdsButton, false);
    setText(TextPlayerTimeBeatTxt, std::to_string(gameController ? gameController->TimePlus : 0) + "s");
    setActive(WinMenu, true);
    co_await WaitSeconds{0.5f};
    // The stars are stored with the win now; the first one of all still shows no offer.
    const bool firstWin = gameController && gameController->WinFirstStars;
    // With the offer shown, the way on follows half a second after the video button. Otherwise a
    // different continue button appears alone.
    if (SaveSystem::GetPlayerScore(0) > 0 && !firstWin) {
        setActive(winmenu_AdsButton, true);
        co_await WaitSeconds{0.5f};
        setActive(winmenu_ContinueButton, true);
    } else {
        setActive(ContinueButton, true);
    }
    stopRoutine("CallWinMenuIE");
}

// Going on.

void UiController::NextLevel() {
    if (Profile::UnlockCarIndex != -1) {
        // The interstitial waits until the unlock screen is left.
        NextAfterInter();
    } else {
        // No car is waiting, so no unlock screen follows and the interstitial comes first.
        NavigateThroughInter(mainConfig && mainConfig->Is_level_complete, placement::kLevelComplete);
        return;
    }
    MediumPulse();
}

void UiController::NextAfterInter() {
    // A replayed level skips the reward and its coins but still saves progress.
    if (Profile::IsNewLevel) {
        GoOnWithLevelReward(mainConfig ? mainConfig->LevelReward : 0);
        return;
    }
    startRoutine("NextLevelIE", NextLevelIE(0.0f));
    if (gameController)
        gameController->SaveLevelProgress();
}

void UiController::GoOnWithLevelReward(int32_t reward) {
    // TakeWinReward tells how much the win has already paid, so just the rest is added. With 1100
    // money, 100 of it from the win, and a reward of 300, the counter starts at 1000 and the
    // balance becomes 1300.
    StartMoneyEffect(reward, gameController ? gameController->TakeWinReward() : 0);
    startRoutine("NextLevelIE", NextLevelIE(0.0f));
    if (gameController)
        gameController->SaveLevelProgress();
}

Routine UiController::NextLevelIE(float Time) {
    // Time applies just to the way to the unlock screen; the way to the blackout has its own fixed
    // wait.
    if (Profile::UnlockCarIndex == -1) {
        co_await WaitSeconds{1.5f};
        SetBlackoutOn();
    } else {
        if (Time > 0.0f)
            co_await WaitSeconds{Time};
        setActive(WinMenu, false);
        startRoutine("UnlockMenuIE", UnlockMenuIE());
    }
    stopRoutine("NextLevelIE");
}

// Unlock progress.

Routine UiController::UnlockMenuIE() {
    SetUiBlocker(true);
    // The bar and text get the old percentage before the boost is added, so the fill has a
    // distance to travel: 40 with a boost of 20 runs from 40 to 60.
    if (PercentSlider)
        PercentSlider->setValue(static_cast<float>(Profile::UnlockPercent));
    setText(PercentText, percentText(Profile::UnlockPercent));
    setActive(UnlockRewardButton, false);
    setActive(UnlockLoseCarButton, false);
    setActive(UnlockContinueButton, false);
    setActive(UnlockCarRenderObject, false);
    setActive(UnlockCarRenderBlackObject, true);

    Profile::UnlockPercent += mainConfig ? mainConfig->UnlockPercentBoost : 0;
    const int32_t car = Profile::UnlockCarIndex;
    if (car >= 0 && static_cast<size_t>(car) < CarRenders.size()) {
        const Sprite& render = CarRenders[static_cast<size_t>(car)];
        if (UnlockRender1)
            UnlockRender1->sprite = render;
        if (UnlockRender2)
            UnlockRender2->sprite = render;
    }
    setActive(UnlockMenu, true);
    // The target must be final before PercentStart is set, because physicsStep compares the bar
    // with it. The equality tests for a full bar also rely on this cap.
    if (Profile::UnlockPercent > limits::kFullUnlock)
        Profile::UnlockPercent = limits::kFullUnlock;
    co_await WaitSeconds{0.5f};

    HapticForUnlock = 0.0f;
    PercentStart = true;
    // physicsStep clears the flag when the bar arrives or cannot move, which lets the buttons
    // appear.
    co_await WaitUntil{[this] { return !PercentStart; }};

    SetUiBlocker(false);
    if (Profile::UnlockPercent == limits::kFullUnlock) {
        setActive(UnlockRewardButton, true);
        setActive(UnlockLoseCarButton, true);
        setActive(UnlockCarRenderBlackObject, false);
        setActive(UnlockCarRenderObject, true);
    } else {
        setActive(UnlockContinueButton, true);
    }
    co_await WaitSeconds{1.0f};
    stopRoutine("UnlockMenuIE");
}

void UiController::physicsStep(float) {
    if (!PercentStart)
        return;
    // A fill with no bar to move would never reach its end.
    if (!PercentSlider || UnlockSliderSpeed <= 0.0f) {
        PercentStart = false;
        return;
    }
    // The speed is an amount per physics step, not per second, so the fill time depends on the
    // step rate.
    PercentSlider->setValue(PercentSlider->value() + UnlockSliderSpeed);
    HapticForUnlock += UnlockSliderSpeed;
    // A fifth of the boost between pulses gives about five per fill: a boost of 20 pulses after
    // each 4 points.
    const float pulseEvery = static_cast<float>(mainConfig ? mainConfig->UnlockPercentBoost : 0) / 5.0f;
    if (HapticForUnlock >= pulseEvery) {
        Pulse(HapticPulse::Selection);
        HapticForUnlock = 0.0f;
    }
    const float value = PercentSlider->value();
    // The fraction is cut off, so 47.8 reads as 47%.
    setText(PercentText, percentText(static_cast<int32_t>(value)));
    // The bar's end also ends a fill whose target lies beyond it.
    if (value >= static_cast<float>(Profile::UnlockPercent) || value >= PercentSlider->maxValue()) {
        PercentStart = false;
        if (Profile::UnlockPercent == limits::kFullUnlock)
            setText(PercentText, "Unlocked");
    }
}

void UiController::ContinueVoid() {
    NavigateThroughInter(mainConfig && mainConfig->Is_level_complete, placement::kLevelComplete);
}

void UiController::ContinueLevelAfterInter() {
    // Without a waiting car the reward and save are still to come. With one, NextLevel did both
    // before the unlock screen, and what remains is to empty a full bar and leave; a partly filled
    // bar keeps its progress.
    if (Profile::UnlockCarIndex == -1) {
        NextAfterInter();
        return;
    }
    if (Profile::UnlockPercent == limits::kFullUnlock)
        Profile::UnlockPercent = 0;
    SetBlackoutOn();
}

void UiController::LoseCarVoid() {
    // The refused car is replaced before the interstitial, so the steps after it see the new
    // index.
    Profile::GenerateNewUnlockCarIndex(CarCount());
    ContinueVoid();
}

void UiController::GetCarVoid() {
    Profile::GenerateNewUnlockCarIndex(CarCount());
    if (Profile::UnlockPercent == limits::kFullUnlock)
        Profile::UnlockPercent = 0;
    // Leaving with the car won goes straight to the blackout, with no interstitial.
    SetBlackoutOn();
}

// Restart and the lose presentation.

void UiController::Restart() {
    NavigateThroughInter(mainConfig && mainConfig->Is_retry_level, placement::kRetryLevel);
}

void UiController::RestartAfterInter() {
    const bool won = gameController && gameController->WinBool;
    // A won level may be replayed even with no hearts left.
    if (Profile::Hearts > 0 || won) {
        if (Profile::IsNewLevel) {
            // Undoes the advance made by the win: Lvl 5 goes back to 4 and the record with it,
            // never below 0. Clearing IsNewLevel also keeps the road map from playing its move to
            // a new level.
            Profile::Lvl = std::max(0, Profile::Lvl - 1);
            Profile::RecordLvl = Profile::Lvl;
            Profile::IsNewLevel = false;
            // The level is played again, so its reward is paid by the win that
            // keeps it; its stars, and the win counted towards a ticket, stay.
            if (gameController)
                Profile::Money = std::max(0, Profile::Money - gameController->TakeWinReward());
        }
        if (gameController)
            gameController->Retry();
        LoadWorld(WorldIndex::Play);
    } else {
        LoadWorld(WorldIndex::Garage);
        Profile::HeartsOut = true;
    }
}

void UiController::StartLosePresentation() {
    startRoutine("LoseIE", LoseIE());
}

Routine UiController::LoseIE() {
    SetUiBlocker(true);
    if (heartSystemModule)
        heartSystemModule->SetHeartsRemoveEffect(false);
    setActive(losemenu_AdsButton, false);
    setActive(losemenu_RestartButton, false);
    co_await WaitSeconds{0.1f};
    setActive(OopsTxtObject, false);
    setActive(FailTxtObject, false);
    // The parking and crash banners were hidden just before, so the reason for the loss stands
    // alone for a second.
    setActive(IsTimeOver ? TimeIsUpTxt : CarsOutTxt, true);
    co_await WaitSeconds{1.0f};
    // Must come before the hearts panel is shown below, since SetLoseMenu hides that panel
    // whichever way it is called.
    SetLoseMenu(true);
    SetUiBlocker(false);
    co_await WaitSeconds{0.25f};
    if (heartSystemModule) {
        heartSystemModule->LoseEffectFromUI();
        heartSystemModule->SetHeartsPanel(true);
    }
    co_await WaitSeconds{0.25f};
    setActive(losemenu_AdsButton, true);
    co_await WaitSeconds{0.25f};
    // The removal effect needs a heart left to show; with none the sequence goes on to the restart
    // button after the same waits.
    if (Profile::Hearts > 0 && heartSystemModule) {
        heartSystemModule->SetHeartsRemoveEffect(true);
        heartSystemModule->LoseEffectDopFromUI();
    }
    co_await WaitSeconds{0.25f};
    setActive(losemenu_RestartButton, true);
    stopRoutine("LoseIE");
}

void UiController::SetLoseMenu(bool State) {
    setActive(LoseMenu, State);
    if (heartSystemModule)
        heartSystemModule->SetHeartsPanel(false);
}

void UiController::TimeIsOver() {}

void UiController::SetTrayAgaingTxt() {
    // Re-activation replays the banner's appearance.
    setActive(TryAgainTxt, false);
    setActive(TryAgainTxt, true);
}

void UiController::SetLockText(int32_t Level) {
    // The number is printed as given, with no one added, unlike the level label of the play
    // screen.
    setText(LockFromText, "Unlocked at level " + std::to_string(Level));
}

void UiController::SetLockMenu(bool State) {
    setActive(LockMenu, State);
    MediumPulse();
}

} // namespace tv
