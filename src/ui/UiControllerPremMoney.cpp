#include "ui/UiController.h"

#include "common/Limits.h"
#include "common/ScreenKit.h"
#include "profile/Profile.h"
#include "ui/MoneyEffect.h"

namespace tv {

void UiController::AddPremValuta(int32_t value) {
    PremVMoneyEffectActive(value);
}

void UiController::PremVMoneyEffectActive(int32_t value) {
    // Only the garage keeps the player's hands off while the gems fly.
    if (mode == Mode::GarrageMenu)
        SetUiBlocker(true);
    PremVisualMoney = Profile::PremMoney;
    Profile::PremMoney = limits::addMoney(Profile::PremMoney, value);
    startRoutine("PremMoneyEffectIE", PremMoneyEffectIE(value));
}

// Ends by itself, not by name: a second effect started meanwhile counts on
// to its own last write.
Routine UiController::PremMoneyEffectIE(int32_t Nominal) {
    // The gems' scatter, then their flight to the counter.
    for (const Ref<MoneyEffect>& gem : PremMoneyEffects)
        if (gem)
            gem->StartEffect();
    co_await WaitSeconds{0.5f};
    for (const Ref<MoneyEffect>& gem : PremMoneyEffects)
        if (gem)
            gem->SetPos();
    co_await WaitSeconds{0.6f};
    // One step of a fifth per gem; the last write corrects the remainder.
    for (size_t step = 0; step < PremMoneyEffects.size(); ++step) {
        Pulse(HapticPulse::Selection);
        playSound(*this, sounds::kCoin);
        UpdatePremVisualText(Nominal / 5);
        co_await WaitSeconds{0.1f};
    }
    UpdatePremMoneyText(false, 0);
    if (mode == Mode::GarrageMenu) {
        SetUiBlocker(false);
        RefreshGarrageBuyButtons();
    }
}

} // namespace tv
