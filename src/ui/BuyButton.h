#pragma once
// A buy button of the garage: its price labels and whether it can be
// pressed, which the garage sets from the premium money the player has.

#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace tv {

class Button;
class Label;

class BuyButton final : public ComponentOf<BuyButton> {
public:
    std::vector<Ref<Label>> CostText;
    // Five frame variants, one per price length.
    std::vector<Ref<Object>> CostTextObjects;
    Ref<Button> ButtonComponent;
    // Says how much premium money is missing while the button cannot be pressed.
    Ref<Label> ShortText;

    void SetButtonState(bool State);
    // Shows "Need N more" for a shortfall above 0, nothing otherwise.
    void SetShortfall(int64_t missing);
    void SetCost(int32_t Cost);

    unsigned phases() const override { return 0; }
};

// Marks the price panel of a garage card; it does nothing of its own.
class GarrageCostPanelButton final : public ComponentOf<GarrageCostPanelButton> {
public:
    unsigned phases() const override { return 0; }
};

} // namespace tv
