#pragma once
// The hidden developer panel: its buttons forward to the interface
// controller's developer commands.

#include "platform/core/Component.h"

namespace tv {

class UiController;

class DebugPanel final : public ComponentOf<DebugPanel> {
public:
    Ref<UiController> uiController;

    // Adds exactly 1000 money.
    void AddMoney();
    // Wipes the save and starts again on the road map.
    void ResetProgress();
    // Every level with 3 stars, the last one reached; then the garage.
    void UnlockAllLevels();
    void ClosePanel();

    unsigned phases() const override { return 0; }
};

} // namespace tv
