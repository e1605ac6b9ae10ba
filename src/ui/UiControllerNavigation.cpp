/*
 * Moves the player between worlds, with an interstitial in between where one is due.
 * NavigateThroughInter notes the placement, and InterClosedOrFailedToLoad picks the continuation
 * from it, whether or not an ad was shown. World changes end in LoadWorld.
 */
#include "ui/UiController.h"

#include "common/ScreenKit.h"
#include "game_flow/ReloadingController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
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
    // With First_is_level_index 5, level index 4 shows none; LvlInter must also have reached 3.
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
        // Must be set before either branch, since the continuation is chosen by it.
        InterPlacement = placement;
        if (InterReadyToShow()) {
            // Blocks input until InterClosedOrFailedToLoad lifts it; InterReadyToShow has already
            // ruled out a null gameController.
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
    // Written only now, so the interstitial check in PlayLevel still saw the previous level.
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
    // From here on isLeaving() reports true.
    leaving = true;
    if (gameController)
        gameController->AnalyticsLevelFailed("Leave");
    MediumPulse();
}

// Leaves at once through LeaveVoid; LeavePanel is not shown.
void UiController::OpenLeavePanel() {
    LeaveVoid();
    MediumPulse();
}

void UiController::CloseLeavePanel() {
    setActive(LeavePanel, false);
    MediumPulse();
}

void UiController::OpenRoadMap() {
    LoadWorld(WorldIndex::RoadMap);
    MediumPulse();
}

void UiController::OpenGarrageMenu() {
    // Saved before the load, as CloseGarrageMenu returns to this number; without a world it is the
    // main menu's.
    Profile::OpenGarrageSceneIndex =
        world() ? engine().activeWorldIndex() : worldNumber(WorldIndex::MainMenu);
    LoadWorld(WorldIndex::Garage);
    MediumPulse();
}

void UiController::CloseGarrageMenu() {
    LoadWorld(static_cast<WorldIndex>(Profile::OpenGarrageSceneIndex));
    MediumPulse();
}

} // namespace tv
