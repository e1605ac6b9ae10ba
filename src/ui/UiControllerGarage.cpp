/*
 * Runs the garage by keeping a previewed item apart from the player's own one. Set-up prepares the
 * cards and then goes through ChooseCar and ChooseSkin, the same path a later choice takes.
 * Choosing a car also chooses a colour, so ChooseCar ends in ChooseSkin. The purchases act on the
 * preview indexes those two leave behind, pass CanBuy first, then take the price from
 * Profile::PremMoney and unlock the item. Since both buy buttons depend on that one balance, they
 * are refreshed together after a purchase.
 */
#include "ui/UiController.h"

#include "common/ScreenKit.h"
#include "driving/CarVisualController.h"
#include "levels/GameData.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"
#include "ui/BuyButton.h"
#include "ui/CostLabels.h"
#include "ui/GarrageButton.h"

#include <string>

namespace tv {

namespace {

// The analytics design events of the garage's purchases.
constexpr const char* kBuyCarEvent = "BuyCar";
constexpr const char* kBuyColorEvent = "BuyColor";

// The buy buttons and their objects by what they buy.
constexpr int32_t kCarButton = 0;
constexpr int32_t kSkinButton = 1;

// The sign is tested before the cast, so a negative index never reaches the unsigned comparison.
bool inRange(size_t size, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < size;
}

// Null means either an index outside the list or an empty reference in it, so callers need a
// single check.
template <class T> T* at(const std::vector<Ref<T>>& list, int32_t index) {
    return inRange(list.size(), index) ? list[static_cast<size_t>(index)].get() : nullptr;
}

// Tests only that the slot exists; an empty reference within the list still counts as a card.
bool hasCard(const std::vector<Ref<GarrageButton>>& cards, int32_t index) {
    return inRange(cards.size(), index);
}

// Cards the tuning gives no price are hidden; only a broken stored choice
// can preview one, and it counts as free.
int32_t priceAt(const std::vector<int32_t>& costs, int32_t index) {
    return inRange(costs.size(), index) ? costs[static_cast<size_t>(index)] : 0;
}

// Colour 0 stands in when the data, the car's entry or its visual is missing.
int32_t defaultColorOf(const GameData* data, int32_t car) {
    if (!data || !inRange(data->CarVisualControllers.size(), car))
        return 0;
    const CarVisualController* visual = data->CarVisualControllers[static_cast<size_t>(car)];
    return visual ? visual->DefaultColorIndex : 0;
}

// Clears every card before selecting one, so at most one stays marked; an index outside the list
// leaves none selected.
void selectOnly(const std::vector<Ref<GarrageButton>>& cards, int32_t index) {
    for (const Ref<GarrageButton>& card : cards)
        if (card)
            card->SetSelect(false);
    if (GarrageButton* card = at(cards, index))
        card->SetSelect(true);
}

void setUpCards(const std::vector<Ref<GarrageButton>>& cards, const std::vector<int32_t>& costs,
                UiController* owner) {
    for (size_t i = 0; i < cards.size(); ++i) {
        GarrageButton* card = cards[i].get();
        if (!card)
            continue;
        // Only what the tuning prices is on offer.
        const bool priced = i < costs.size();
        card->object().setActive(priced);
        if (priced)
            card->Initialization(static_cast<int32_t>(i), owner, costs[i]);
    }
}

} // namespace

void UiController::GarrageInitialization() {
    // Static, so the references below stay valid; without a config both cost lists are empty and
    // every card is hidden.
    static const std::vector<int32_t> kNoCosts;
    const std::vector<int32_t>& carCosts = mainConfig ? mainConfig->CarCosts : kNoCosts;
    const std::vector<int32_t>& skinCosts = mainConfig ? mainConfig->SkinCosts : kNoCosts;
    setUpCards(CarCards, carCosts, this);
    setUpCards(SkinCards, skinCosts, this);

    // A stored choice the garage has no card for falls back to the first item,
    // as play does.
    const int32_t car = hasCard(CarCards, Profile::PlayerCarIndex) ? Profile::PlayerCarIndex : 0;
    const int32_t skin = hasCard(SkinCards, Profile::PlayerColorIndex) ? Profile::PlayerColorIndex : 0;
    // The preview indexes must be set before ChooseCar: it may return early or replace the colour,
    // and the ChooseSkin call after it reads what is left.
    CarPreviewIndex = car;
    SkinPreviewIndex = skin;
    LampPreviewIndex = Profile::PlayerLampIndex;
    // The stand takes the player's lamp before the first car is shown with it.
    PreviewLamp(LampPreviewIndex);
    ChooseCar(car, true);
    // Repairs a stored colour that has no card. With PlayerColorIndex 9 and 6 cards, skin is 0;
    // for an owned car, ChooseCar passes 9 to ChooseSkin, which returns at once, so
    // SkinPreviewIndex is still 0 and this call stores 0 as the player's colour.
    ChooseSkin(SkinPreviewIndex, true);

    SetCostLabels(GarrageRvButtonText, GarrageRvButtonTextObjects, mainConfig ? mainConfig->ShopRvReward : 0);
}

void UiController::SetGarrageWindow(int32_t WindowIndex) {
    if (WindowIndex < 0 || static_cast<size_t>(WindowIndex) >= GarrageWindows.size())
        return;
    // Every page is hidden and every paired tab freed first; then the chosen page is shown and its
    // tab disabled, so the open page cannot be pressed again.
    for (size_t i = 0; i < GarrageWindows.size(); ++i) {
        setActive(GarrageWindows[i], false);
        if (Button* tab = at(GarrageVkladkiButtons, static_cast<int32_t>(i)))
            tab->interactable = true;
    }
    setActive(GarrageWindows[static_cast<size_t>(WindowIndex)], true);
    if (Button* tab = at(GarrageVkladkiButtons, WindowIndex))
        tab->interactable = false;
    MediumPulse();
}

void UiController::ChooseCar(int32_t Index, bool IsUnlock) {
    if (!hasCard(CarCards, Index))
        return;
    const std::vector<int32_t>* costs = mainConfig ? &mainConfig->CarCosts : nullptr;
    BuyButton* buy = at(GarrageBuyButtons, kCarButton);
    CarPreviewIndex = Index;
    PreviewCar(Index);
    // IsUnlock is the caller's word on ownership: true makes the car the player's without a check
    // here, false only sets the price on the buy button.
    if (IsUnlock)
        Profile::PlayerCarIndex = Index;
    else if (buy)
        buy->SetCost(costs ? priceAt(*costs, Index) : 0);
    selectOnly(CarCards, CarPreviewIndex);
    setActive(at(GarrageBuyButtonsObjects, kCarButton), !IsUnlock);
    setActive(GarrageRvButton, !IsUnlock);
    // A missing config disables the button, although priceAt would call the item free.
    if (buy)
        buy->SetButtonState(costs && Profile::PremMoney >= priceAt(*costs, CarPreviewIndex));
    // An owned car is shown in the player's current colour, a locked one in its default colour.
    // That colour may itself be locked, so its ownership is looked up separately.
    if (SaveSystem::GetUnlockCar(Index)) {
        ChooseSkin(Profile::PlayerColorIndex, true);
    } else {
        const int32_t color = defaultColorOf(gameData, Index);
        ChooseSkin(color, SaveSystem::GetUnlockSkin(color));
    }
    MediumPulse();
}

void UiController::ChooseSkin(int32_t Index, bool IsUnlock) {
    if (!hasCard(SkinCards, Index))
        return;
    const std::vector<int32_t>* costs = mainConfig ? &mainConfig->SkinCosts : nullptr;
    BuyButton* buy = at(GarrageBuyButtons, kSkinButton);
    SkinPreviewIndex = Index;
    PreviewSkin(Index);
    // As with cars, an owned colour is written to the profile here, while a locked one changes
    // only the preview.
    if (IsUnlock)
        Profile::PlayerColorIndex = Index;
    else if (buy)
        buy->SetCost(costs ? priceAt(*costs, Index) : 0);
    selectOnly(SkinCards, SkinPreviewIndex);
    setActive(at(GarrageBuyButtonsObjects, kSkinButton), !IsUnlock);
    setActive(GarrageRvButton, !IsUnlock);
    if (buy)
        buy->SetButtonState(costs && Profile::PremMoney >= priceAt(*costs, SkinPreviewIndex));
    MediumPulse();
}

// Buys whatever car is previewed. The price is read once, so the amount checked, deducted and
// shown is the same.
void UiController::BuyCar() {
    const int32_t price = mainConfig ? priceAt(mainConfig->CarCosts, CarPreviewIndex) : 0;
    if (!CanBuy(SaveSystem::GetUnlockCar(CarPreviewIndex), price))
        return;
    Profile::PremMoney -= price;
    // The card does the unlocking when there is one; otherwise the save is written directly, so
    // the paid car is not lost.
    if (GarrageButton* card = at(CarCards, CarPreviewIndex))
        card->Unlock();
    else
        SaveSystem::SetUnlockCar(CarPreviewIndex);
    // The index kept in UnlockCarIndex is drawn anew when it names the car just bought.
    if (CarPreviewIndex == Profile::UnlockCarIndex)
        Profile::GenerateNewUnlockCarIndex(CarCount());
    UpdatePremMoneyText(true, -price);
    setActive(at(GarrageBuyButtonsObjects, kCarButton), false);
    setActive(GarrageRvButton, false);
    Profile::PlayerCarIndex = CarPreviewIndex;

    // A bought car always comes with its own colour.
    const int32_t color = defaultColorOf(gameData, CarPreviewIndex);
    // The colour costs nothing extra: with 700 in the balance and a car at 500, 200 remains
    // whether or not the colour was locked.
    if (!SaveSystem::GetUnlockSkin(color)) {
        if (GarrageButton* card = at(SkinCards, color))
            card->Unlock();
        else
            SaveSystem::SetUnlockSkin(color);
        setActive(at(GarrageBuyButtonsObjects, kSkinButton), false);
        setActive(GarrageRvButton, false);
        Profile::PlayerColorIndex = color;
    }
    // Also runs when the colour was owned already, so preview, selection and profile agree on the
    // car's default colour.
    ChooseSkin(color, true);
    // ChooseSkin has renewed only the colour button, so the car button still needs the reduced
    // balance.
    RefreshGarrageBuyButtons();

    if (BuyCarParticle)
        BuyCarParticle->play();
    if (gameController)
        gameController->AnalyticsDesignEvent(kBuyCarEvent, std::to_string(CarPreviewIndex));
    MediumPulse();
}

// Follows BuyCar for the previewed colour, but leaves the player's car as it is.
void UiController::BuySkin() {
    const int32_t price = mainConfig ? priceAt(mainConfig->SkinCosts, SkinPreviewIndex) : 0;
    if (!CanBuy(SaveSystem::GetUnlockSkin(SkinPreviewIndex), price))
        return;
    Profile::PremMoney -= price;
    if (GarrageButton* card = at(SkinCards, SkinPreviewIndex))
        card->Unlock();
    else
        SaveSystem::SetUnlockSkin(SkinPreviewIndex);
    UpdatePremMoneyText(true, -price);
    setActive(at(GarrageBuyButtonsObjects, kSkinButton), false);
    setActive(GarrageRvButton, false);
    Profile::PlayerColorIndex = SkinPreviewIndex;
    // A colour purchase can put the car out of reach too: 300 less a colour at 200 leaves 100,
    // which no longer covers a car at 250.
    RefreshGarrageBuyButtons();
    if (BuyCarParticle)
        BuyCarParticle->play();
    if (gameController)
        gameController->AnalyticsDesignEvent(kBuyColorEvent, std::to_string(SkinPreviewIndex));
    MediumPulse();
}

bool UiController::CanBuy(bool owned, int32_t price) {
    // The balance is the one of this moment: a button may still show the
    // state of an earlier one. What is owned is never paid for twice.
    if (owned || price < 0 || Profile::PremMoney < price) {
        RefreshGarrageBuyButtons();
        Pulse(HapticPulse::Failure);
        return false;
    }
    return true;
}

void UiController::BuyLamp() {}

void UiController::PreviewCar(int32_t Index) {
    if (gameController)
        gameController->PreviewCar(Index);
}

void UiController::PreviewSkin(int32_t Index) {
    if (gameController)
        gameController->PreviewSkin(Index);
}

void UiController::PreviewLamp(int32_t Index) {
    if (gameController)
        gameController->PreviewLamp(Index);
}

// Only asks for the video; nothing is credited here.
void UiController::RewardGarrageMoney() {
    if (gameController)
        gameController->ShowRewardedVideo(placement::kGarrageMoney);
    MediumPulse();
}

// Prices come from the previewed items, not the player's own. Without a config the buttons keep
// their last state.
void UiController::RefreshGarrageBuyButtons() {
    if (!mainConfig)
        return;
    if (BuyButton* car = at(GarrageBuyButtons, kCarButton))
        car->SetButtonState(Profile::PremMoney >= priceAt(mainConfig->CarCosts, CarPreviewIndex));
    if (BuyButton* skin = at(GarrageBuyButtons, kSkinButton))
        skin->SetButtonState(Profile::PremMoney >= priceAt(mainConfig->SkinCosts, SkinPreviewIndex));
}

} // namespace tv
