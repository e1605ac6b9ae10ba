/*
 * Passes the button's state, price and shortfall on to its widgets, leaving out a button or
 * shortfall label that is not set.
 */
#include "ui/BuyButton.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "profile/Profile.h"
#include "ui/CostLabels.h"

#include <algorithm>
#include <climits>

namespace tv {

void BuyButton::SetButtonState(bool State) {
    if (ButtonComponent)
        ButtonComponent->interactable = State;
}

void BuyButton::SetShortfall(int64_t missing) {
    if (!ShortText)
        return;
    Object* pill = ShortText->object().parentObject();
    if (pill)
        pill->setActive(missing > 0);
    // The shortfall is capped at 2147483647 before the narrowing cast, which would otherwise
    // change a larger value.
    if (missing > 0)
        ShortText->setText(
            "Need " + Profile::CostToString(static_cast<int32_t>(std::min<int64_t>(missing, INT32_MAX))) +
            " more");
}

void BuyButton::SetCost(int32_t Cost) {
    SetCostLabels(CostText, CostTextObjects, Cost);
}

} // namespace tv
