#include "ui/UiController.h"

#include "common/Limits.h"
#include "common/ScreenKit.h"
#include "driving/CarVisualController.h"
#include "levels/GameData.h"
#include "platform/core/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"
#include "ui/MoneyEffect.h"

#include <algorithm>

namespace tv {

namespace {

// The money effect counts up in tenths: one step per coin.
constexpr int32_t kMoneySteps = 10;

// Writes the amount into every label and shows the frame variant that fits
// the first label's length.
void showAmount(const std::vector<Ref<Label>>& labels, const std::vector<Ref<Object>>& variants,
                const std::string& amount) {
    for (const Ref<Label>& label : labels)
        if (label)
            label->setText(amount);
    for (const Ref<Object>& variant : variants)
        setActive(variant, false);
    const Label* first = labels.empty() ? nullptr : labels.front().get();
    const size_t shown =
        static_cast<size_t>(HeartSystemModule::CostFrameVariant(first ? first->text().size() : 0));
    if (shown < variants.size())
        setActive(variants[shown], true);
}

} // namespace

// The screens' video offers.

void UiController::RewardGetX3money() {
    if (gameController)
        gameController->ShowRewardedVideo(Profile::IsNewLevel ? placement::kGetX3Money
                                                              : placement::kGetExtraMoney);
    MediumPulse();
}

void UiController::RewardUnlockCar() {
    if (gameController)
        gameController->ShowRewardedVideo(placement::kUnlockCar);
    MediumPulse();
}

void UiController::RewardAddLastChance() {
    if (gameController)
        gameController->ShowRewardedVideo(placement::kLastChance);
    MediumPulse();
}

void UiController::RewardAddHeart() {
    // The hearts module's control gives the pulse.
    if (gameController)
        gameController->ShowRewardedVideo(placement::kHeartRV);
}

void UiController::AdsNotAvilliable() {
    SetAdsNedostupnoPanel(true);
}

void UiController::SetAdsNedostupnoPanel(bool State) {
    setActive(AdsNedostupnoPanel, State);
    if (!State)
        MediumPulse();
}

// What the videos pay.

void UiController::GetRewardAddLastChance() {
    SetBlackoutOn();
    if (gameController)
        gameController->RewardAddLastChance();
}

void UiController::GetRewardUnlocCar() {
    setActive(UnlockMenu, false);
    setActive(FullAnlockMenu, true);
    const int32_t car = Profile::UnlockCarIndex;
    if (car < 0)
        return;
    const std::vector<CarVisualController*>* visuals = gameData ? &gameData->CarVisualControllers : nullptr;
    const CarVisualController* visual = visuals && static_cast<size_t>(car) < visuals->size()
                                            ? (*visuals)[static_cast<size_t>(car)]
                                            : nullptr;
    const int32_t colour = visual ? visual->defaultColorIndex() : 0;
    SaveSystem::SetUnlockCar(car);
    SaveSystem::SetUnlockSkin(colour);
    Profile::PlayerCarIndex = car;
    Profile::PlayerColorIndex = colour;
    if (gameController)
        gameController->AnalyticsDesignEvent("UnlockCar", std::to_string(car));
    // The bar stays at 100 % until the player goes on.
    Profile::GenerateNewUnlockCarIndex(CarCount());
}

void UiController::GetRewardGarrageMoney() {
    PremVMoneyEffectActive(mainConfig ? mainConfig->ShopRvReward : 0);
}

void UiController::GetRewardGetX3money() {
    // In place of the level's own reward: the win paid that, the video adds the difference.
    GoOnWithLevelReward(mainConfig ? mainConfig->AdsReward : 0);
}

void UiController::GetRewardExtraMoney() {
    const int32_t extra = mainConfig ? mainConfig->RoadMapOfferReward : 0;
    showAmount(winmenu_RewardTxt, winmenu_RewardTxtObjects, Profile::CostToString(extra));
    setActive(RecivedText, false);
    setActive(RewardText, true);
    MoneyEffectActive(glm::vec3(0.0f), extra);
    // A replayed level counts no ticket.
    startRoutine("NextLevelIE", NextLevelIE(1.5f));
    if (gameController)
        gameController->SaveLevelProgress();
}

void UiController::GetRewardAddHeart() {
    // Given hearts may take the count past five.
    if (heartSystemModule)
        heartSystemModule->AddHearts(true, 3);
    if (mode == Mode::Mainmenu)
        Play();
}

void UiController::SetWinRewards() {
    showAmount(winmenu_LevelRewardTxt, {}, Profile::CostToString(mainConfig ? mainConfig->LevelReward : 0));
    setActive(RecivedText, true);
    setActive(RewardText, false);
}

// The heart shop's purchase.

void UiController::BuyHeart() {
    if (!heartSystemModule)
        return;
    const Slider* slider = heartSystemModule->livesCountSlider();
    const float value = slider ? slider->value() : 1.0f;
    if (value < 1.0f)
        return;
    const int32_t count = static_cast<int32_t>(value);
    const int64_t price = static_cast<int64_t>(mainConfig ? mainConfig->HeartsCost : 0) * count;
    // Hearts past the most a profile holds would be paid for and lost.
    if (Profile::Money < price || Profile::Hearts > limits::kMaxHearts - count)
        return;
    Profile::Money -= static_cast<int32_t>(price);
    UpdateMoneyText(true, -static_cast<int32_t>(price));
    heartSystemModule->AddHearts(true, count);
    if (mode == Mode::Mainmenu)
        Play();
    if (mode == Mode::GarrageMenu)
        RefreshGarrageBuyButtons();
}

// The money effects.

void UiController::MoneyEffectActive(glm::vec3, int32_t Reward) {
    // The coins start from their own places, whatever the caller's position.
    StartMoneyEffect(Reward, 0);
}

void UiController::StartMoneyEffect(int32_t Reward, int32_t alreadyPaid) {
    // The blocker stays up: the flow that asked for the coins takes it down.
    SetUiBlocker(true);
    VisualMoney = std::max(0, Profile::Money - alreadyPaid);
    if (Reward > alreadyPaid)
        Profile::Money = limits::addMoney(Profile::Money, Reward - alreadyPaid);
    startRoutine("MoneyEffectIE", MoneyEffectIE(Reward));
}

Routine UiController::MoneyEffectIE(int32_t Nominal) {
    for (const Ref<MoneyEffect>& coin : moneyEffects)
        if (coin)
            coin->StartEffect();
    co_await WaitSeconds{0.5f};
    for (const Ref<MoneyEffect>& coin : moneyEffects)
        if (coin)
            coin->SetPos();
    co_await WaitSeconds{0.6f};
    for (size_t step = 0; step < moneyEffects.size(); ++step) {
        Pulse(HapticPulse::Selection);
        playSound(*this, sounds::kCoin);
        UpdateVisualText(Nominal / kMoneySteps);
        co_await WaitSeconds{0.1f};
    }
    // The exact amount, whatever the steps left over. The routine ends by
    // itself, not by name: a second effect started meanwhile counts on to
    // its own last write.
    UpdateMoneyText(false, 0);
}

} // namespace tv
