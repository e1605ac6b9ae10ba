#pragma once
// Haptic pulses in a browser: navigator.vibrate, on the phones whose browser
// has it; elsewhere nothing is felt. Each kind lasts as long as its rumble.

#include "platform/services/Haptics.h"

namespace tv {

class WebVibration final : public HapticBackend {
public:
    void play(HapticPulse kind) override;
};

} // namespace tv
