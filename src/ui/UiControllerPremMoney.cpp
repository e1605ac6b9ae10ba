#include "ui/UiController.h"

#include "profile/Profile.h"

namespace tv {

void UiController::AddPremValuta(int32_t value) {
    PremVMoneyEffectActive(value);
}

void UiController::PremVMoneyEffectActive(int32_t value) {
    // Only the garage keeps the player's hands off while the gems fly.
    if (mode == Mode::GarrageMenu)
        SetUiBlocker(true);
    PremVisualMoney = Profile::PremMoney;
    Profile::PremMoney += value;
    startRoutine("PremMoneyEffectIE", PremMoneyEffectIE(value));
}

Routine UiController::PremMoneyEffectIE(int32_t Nominal) {
    // The gems' scatter, then their flight to the counter.
    co_await WaitSeconds{0.5f};
    co_await WaitSeconds{0.6f};
    // One step of a fifth per gem; the last write corrects the remainder.
    for (int step = 0; step < 5; ++step) {
        Pulse(HapticPulse::Selection);
        UpdatePremVisualText(Nominal / 5);
        co_await WaitSeconds{0.1f};
    }
    UpdatePremMoneyText(false, 0);
    if (mode == Mode::GarrageMenu) {
        SetUiBlocker(false);
        RefreshGarrageBuyButtons();
    }
    stopRoutine("PremMoneyEffectIE");
}

} // namespace tv
