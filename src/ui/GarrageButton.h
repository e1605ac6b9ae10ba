#pragma once
// One card of the garage's lists: a car, a colour or a lamp of the
// catalogue, with its locked look (and price), its owned look and its
// selection highlight. A tap previews the item through the garage.

#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace tv {

class Label;
class UiController;

class GarrageButton final : public ComponentOf<GarrageButton> {
public:
    enum class MetaType : int32_t { Car = 0, Skin = 1, Lamp = 2 };

    int32_t Index = 0;
    Ref<UiController> uiController;
    Ref<Object> LockState;
    Ref<Object> UnlockState;
    // Shown and hidden together.
    std::vector<Ref<Object>> SelectState;
    std::vector<Ref<Label>> CostText;
    // Five price-frame variants, one per price length.
    std::vector<Ref<Object>> CostTextObjects;
    MetaType Type = MetaType::Car;
    bool IsUnlock = false;

    // Reads the item's stored flag and the player's choice of its kind.
    void Initialization(int32_t newIndex, UiController* newUiController, int32_t Cost);
    // The card's tap; lamp cards do nothing.
    void Choose();
    // Stores the item as owned and shows it so.
    void Unlock();
    void SetSelect(bool State);

    unsigned phases() const override { return 0; }

private:
    void SetUnlock();
    void SetLock(int32_t Cost);
};

} // namespace tv
