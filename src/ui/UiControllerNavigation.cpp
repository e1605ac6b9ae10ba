#include "ui/UiController.h"

#include "game_flow/ReloadingController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Haptics.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"
#include "worlds/Worlds.h"

namespace tv {

namespace {

void setActive(const Ref<Object>& object, bool active) {
    if (object)
        object->setActive(active);
}

const char* const kRetryPlacement = "is_retry_level";
const char* const kCompletePlacement = "is_level_complete";
const char* const kStartPlacement = "is_level_start";

} // namespace

void UiController::Pulse(HapticPulse kind) {
    if (world())
        if (Haptics* haptics = engine().services().haptics)
            haptics->pulse(kind, engine().time());
}

void UiController::LoadWorld(int32_t index) {
    if (reloadingController)
        reloadingController->SetSceneIndex(index);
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
    if (InterPlacement == kRetryPlacement)
        RestartAfterInter();
    else if (InterPlacement == kCompletePlacement)
        ContinueLevelAfterInter();
    else if (InterPlacement == kStartPlacement)
        PlayLevelAfterInter();
}

void UiController::PlayLevel() {
    NavigateThroughInter(mainConfig && mainConfig->Is_level_start, kStartPlacement);
}

void UiController::PlayLevelAfterInter() {
    Profile::Lvl = ChooseLevelIndex;
    LoadWorld(kPlayWorld);
}

void UiController::HomeButton() {
    // The road map must not replay the new-level drop for a level it is not opening.
    Profile::IsNewLevel = false;
    LoadWorld(kRoadMapWorld);
    MediumPulse();
}

void UiController::LeaveVoid() {
    LoadWorld(kRoadMapWorld);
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
    LoadWorld(kRoadMapWorld);
    MediumPulse();
}

void UiController::OpenGarrageMenu() {
    Profile::OpenGarrageSceneIndex = world() ? engine().activeWorldIndex() : kMainMenuWorld;
    LoadWorld(kGarageWorld);
    MediumPulse();
}

void UiController::CloseGarrageMenu() {
    LoadWorld(Profile::OpenGarrageSceneIndex);
    MediumPulse();
}

void UiController::OpenMainMenu() {
    LoadWorld(kMainMenuWorld);
    MediumPulse();
}

} // namespace tv
