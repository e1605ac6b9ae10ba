/*
 * Passes heart, timer and price requests on to heartSystemModule; without the module none of them
 * has an effect.
 */
#include "ui/UiController.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "profile/HeartSystemModule.h"
#include "tuning/MainConfig.h"

namespace tv {

void UiController::DisplayHearts() {
    if (heartSystemModule)
        heartSystemModule->DisplayHeartsFromUI();
}

void UiController::DisplayTimer(int32_t Timer) {
    if (heartSystemModule)
        heartSystemModule->DisplayTimer(Timer);
}

void UiController::SetHeartsPanel() {
    if (heartSystemModule)
        heartSystemModule->SetHeartsOutPanel();
    // Set at each opening, so the panel carries the configured price, or 0 without a config.
    SetLivesBuyCostText();
}

void UiController::ChangeLivesToBuy() {
    SetLivesBuyCostText();
}

void UiController::SetLivesBuyCostText() {
    if (heartSystemModule)
        heartSystemModule->SetLivesBuyCostText(mainConfig ? mainConfig->HeartsCost : 0);
}

} // namespace tv
