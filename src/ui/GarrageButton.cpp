/*
 * Keeps a garage card in step with the saved unlock flags and the player's current choice.
 * Initialization has to run first: it sets the index and controller that the other calls use,
 * reads the state for the card's Type and picks the owned or locked look. Choose then passes taps
 * on to the controller, and Unlock saves the item as owned.
 */
#include "ui/GarrageButton.h"

#include "common/ScreenKit.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "ui/CostLabels.h"
#include "ui/UiController.h"

namespace tv {

void GarrageButton::Initialization(int32_t newIndex, UiController* newUiController, int32_t Cost) {
    Index = newIndex;
    uiController = newUiController;
    switch (Type) {
    case MetaType::Lamp:
        IsUnlock = SaveSystem::GetUnlockLamp(Index);
        SetSelect(Profile::PlayerLampIndex == Index);
        break;
    case MetaType::Skin:
        IsUnlock = SaveSystem::GetUnlockSkin(Index);
        SetSelect(Profile::PlayerColorIndex == Index);
        break;
    case MetaType::Car:
        IsUnlock = SaveSystem::GetUnlockCar(Index);
        SetSelect(Profile::PlayerCarIndex == Index);
        break;
    }
    if (IsUnlock)
        SetUnlock();
    else
        SetLock(Cost);
}

void GarrageButton::Choose() {
    if (!uiController)
        return;
    if (Type == MetaType::Skin)
        uiController->ChooseSkin(Index, IsUnlock);
    else if (Type == MetaType::Car)
        uiController->ChooseCar(Index, IsUnlock);
}

void GarrageButton::Unlock() {
    switch (Type) {
    case MetaType::Lamp:
        SaveSystem::SetUnlockLamp(Index);
        break;
    case MetaType::Skin:
        SaveSystem::SetUnlockSkin(Index);
        break;
    case MetaType::Car:
        SaveSystem::SetUnlockCar(Index);
        break;
    }
    // Updates the card right after saving, so the next Choose already reports the item as owned;
    // the highlight is left as it is.
    SetUnlock();
}

void GarrageButton::SetSelect(bool State) {
    for (const Ref<Object>& highlight : SelectState)
        setActive(highlight, State);
}

void GarrageButton::SetUnlock() {
    IsUnlock = true;
    setActive(LockState, false);
    setActive(UnlockState, true);
}

// IsUnlock is not written here; Initialization has just read it as false.
void GarrageButton::SetLock(int32_t Cost) {
    SetCostLabels(CostText, CostTextObjects, Cost);
    setActive(LockState, true);
    setActive(UnlockState, false);
}

} // namespace tv
