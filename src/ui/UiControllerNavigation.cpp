#include "ui/UiController.h"

#include "common/ScreenKit.h"
#include "game_flow/ReloadingController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Haptics.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"

namespace tv {

void UiController::LoadWorld(WorldIndex index) {
    if (reloadingController)
        reloadingController->SetSceneIndex(worldNumber(index));
    setActive(BlacoutOnSceneManager, true);
}

bool UiController::InterReadyToShow() const {
    if (!mainConfig || !mainConfig->Interstitial_ads)
        return false;
    if (Profile::Lvl < mainConfig->First_is_level_index || Profile::LvlInter < 3)
        return false;
    return gameController && gameController->InterReadyToShow();
}

void UiController::NavigateThroughInter(bool enabled, const std::string& placement) {
    if (!enabled) {
        // Straight to the continuation, as if the interstitial had come and gone.
        InterPlacement = placement;
        InterClosedOrFailedToLoad();
    } else {
        InterPlacement = placement;
        if (InterReadyToShow()) {
            SetUiBlocker(true);
            gameController->ShowInterAd(placement);
        } else {
            InterClosedOrFailedToLoad();
        }
    }
    MediumPulse();
}

void UiController::InterClosedOrFailedToLoad() {
    SetUiBlocker(false);
    if (InterPlacement == placement::kRetryLevel)
        RestartAfterInter();
    else if (InterPlacement == placement::kLevelComplete)
        ContinueLevelAfterInter();
    else if (InterPlacement == placement::kLevelStart)
        PlayLevelAfterInter();
}

void UiController::PlayLevel() {
    NavigateThroughInter(mainConfig && mainConfig->Is_level_start, placement::kLevelStart);
}

void UiController::PlayLevelAfterInter() {
    Profile::Lvl = ChooseLevelIndex;
    LoadWorld(WorldIndex::Play);
}

void UiController::HomeButton() {
    // The road map must not replay the new-level drop for a level it is not opening.
    Profile::IsNewLevel = false;
    LoadWorld(WorldIndex::RoadMap);
    MediumPulse();
}

void UiController::LeaveVoid() {
    LoadWorld(WorldIndex::RoadMap);
    leaving = true;
    if (gameController)
        gameController->AnalyticsLevelFailed("Leave");
    MediumPulse();
}

void UiController::OpenLeavePanel() {
    LeaveVoid();
    MediumPulse();
}

void UiController::CloseLeavePanel() {
    setActive(LeavePanel, false);
    MediumPulse();
}

void UiController::SetHaptic() {
    Haptics* haptics = world() ? engine().services().haptics : nullptr;
    if (!haptics)
        return;
    haptics->setEnabled(!haptics->enabled());
    MediumPulse();
    const bool on = haptics->enabled();
    SaveSystem::SetHaptic(on);
    setActive(HapticsOffMark, !on);
}

void UiController::MoneyEffectActive(glm::vec3, int32_t Reward) {
    SetUiBlocker(true);
    VisualMoney = Profile::Money;
    Profile::Money += Reward;
    startRoutine("MoneyEffectIE", MoneyEffectIE(Reward));
}

Routine UiController::MoneyEffectIE(int32_t Nominal) {
    // The coins' scatter, then their flight to the counter.
    co_await WaitSeconds{0.5f};
    co_await WaitSeconds{0.6f};
    // One step of a tenth per coin; the last write corrects the remainder.
    for (int step = 0; step < 10; ++step) {
        Pulse(HapticPulse::Selection);
        UpdateVisualText(Nominal / 10);
        co_await WaitSeconds{0.1f};
    }
    UpdateMoneyText(false, 0);
    stopRoutine("MoneyEffectIE");
}

void UiController::OpenRoadMap() {
    LoadWorld(WorldIndex::RoadMap);
    MediumPulse();
}

void UiController::OpenGarrageMenu() {
    Profile::OpenGarrageSceneIndex =
        world() ? engine().activeWorldIndex() : worldNumber(WorldIndex::MainMenu);
    LoadWorld(WorldIndex::Garage);
    MediumPulse();
}

void UiController::CloseGarrageMenu() {
    LoadWorld(static_cast<WorldIndex>(Profile::OpenGarrageSceneIndex));
    MediumPulse();
}

void UiController::OpenMainMenu() {
    LoadWorld(WorldIndex::MainMenu);
    MediumPulse();
}

} // namespace tv
