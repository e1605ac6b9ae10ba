#include "ui/UiController.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Slider.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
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
    SetLivesBuyCostText();
}

void UiController::ChangeLivesToBuy() {
    SetLivesBuyCostText();
}

void UiController::SetLivesBuyCostText() {
    if (heartSystemModule)
        heartSystemModule->SetLivesBuyCostText(mainConfig ? mainConfig->HeartsCost : 0);
}

void UiController::BuyHeart() {
    if (!heartSystemModule)
        return;
    const Slider* slider = heartSystemModule->livesCountSlider();
    const float value = slider ? slider->value() : 1.0f;
    if (value < 1.0f)
        return;
    const int32_t count = static_cast<int32_t>(value);
    const int64_t price = static_cast<int64_t>(mainConfig ? mainConfig->HeartsCost : 0) * count;
    if (Profile::Money < price)
        return;
    Profile::Money -= static_cast<int32_t>(price);
    UpdateMoneyText(true, -static_cast<int32_t>(price));
    heartSystemModule->AddHearts(true, count);
    if (mode == Mode::Mainmenu)
        Play();
    if (mode == Mode::GarrageMenu)
        RefreshGarrageBuyButtons();
}

void UiController::RewardAddHeart() {
    if (gameController)
        gameController->ShowRewardedVideo(placement::kHeartRV);
}

void UiController::AdsNotAvilliable() {
    SetAdsNedostupnoPanel(true);
}

void UiController::SetAdsNedostupnoPanel(bool State) {
    if (AdsNedostupnoPanel)
        AdsNedostupnoPanel->setActive(State);
    if (!State)
        MediumPulse();
}

} // namespace tv
