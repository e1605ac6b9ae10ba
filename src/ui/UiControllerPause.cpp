#include "ui/UiController.h"

#include "common/ScreenKit.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace tv {

void UiController::SetPausePanel(bool State) {
    PausePending = false;
    setActive(PausePanel, State);
    if (!world())
        return;
    engine().setPaused(State);
    // The engine and skid voices come back with the next drive step.
    if (State)
        if (AudioService* audio = engine().services().audio)
            audio->stopAllLoops();
}

bool UiController::paused() const {
    return world() && engine().paused();
}

void UiController::OpenPausePanel() {
    SetPausePanel(true);
    MediumPulse();
}

void UiController::PauseContinue() {
    SetPausePanel(false);
    MediumPulse();
}

void UiController::PauseRestart() {
    SetPausePanel(false);
    if (gameController)
        gameController->AnalyticsLevelFailed("Leave");
    SetBlackoutOn();
    MediumPulse();
}

void UiController::PauseHome() {
    SetPausePanel(false);
    LeaveVoid();
}

void UiController::onApplicationFocus(bool focused) {
    // Away from the game the lot stands still; coming back leaves the panel
    // up until the player taps on.
    if (focused || mode != Mode::Playmode || !PausePanel || leaving)
        return;
    if (gameController && gameController->WinBool)
        return;
    PausePending = true;
    PausePendingStep();
}

void UiController::PausePendingStep() {
    if (!PausePending)
        return;
    const auto shown = [](const Ref<Object>& o) { return o && o->activeInHierarchy(); };
    if (shown(BlackoutOn) || shown(BlackoutOff) || shown(BlacoutOnSceneManager) || shown(UIBlocker))
        return;
    PausePending = false;
    if (!leaving && !(gameController && gameController->WinBool))
        SetPausePanel(true);
}

} // namespace tv
