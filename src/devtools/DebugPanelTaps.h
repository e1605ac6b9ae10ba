#pragma once
// The hidden way to the developer panel: a run of quick taps on a control
// that shows nothing (the main menu's title). A player's stray tap or two
// does not open it.

#include "platform/core/Component.h"

#include <cstdint>

namespace tv {

class UiController;

class DebugPanelTaps final : public ComponentOf<DebugPanelTaps> {
public:
    Ref<UiController> uiController;
    int32_t TapsNeeded = 5;
    // Longest pause, in seconds, between two taps of one run.
    float TapWindow = 1.0f;

    // One tap on the hidden control; the last of a run opens the panel.
    void Tap();

    unsigned phases() const override { return 0; }

private:
    int32_t taps_ = 0;
    double lastTap_ = 0.0;
};

} // namespace tv
