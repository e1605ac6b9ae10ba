/*
 * Passes the pressable state to the button, if there is one, and the price to the shared label
 * code.
 */
#include "ui/BuyButton.h"

#include "platform/ui/Button.h"
#include "ui/CostLabels.h"

namespace tv {

void BuyButton::SetButtonState(bool State) {
    if (ButtonComponent)
        ButtonComponent->interactable = State;
}

void BuyButton::SetCost(int32_t Cost) {
    SetCostLabels(CostText, CostTextObjects, Cost);
}

} // namespace tv
