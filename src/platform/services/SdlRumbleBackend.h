#pragma once
// Haptic pulses as short rumbles of the first attached SDL game controller.
// Does nothing when SDL's game-controller subsystem is not initialised or no
// controller is attached; a controller plugged in later is picked up.

#include "platform/services/Haptics.h"

#include <cstdint>

namespace tv {

struct RumbleShape {
    uint16_t lowFrequency;
    uint16_t highFrequency;
    uint32_t durationMs;
};

// The rumble each pulse kind is played as.
RumbleShape rumbleShape(HapticPulse kind);

class SdlRumbleBackend final : public HapticBackend {
public:
    SdlRumbleBackend() = default;
    ~SdlRumbleBackend() override;
    SdlRumbleBackend(const SdlRumbleBackend&) = delete;
    SdlRumbleBackend& operator=(const SdlRumbleBackend&) = delete;

    void play(HapticPulse kind) override;

private:
    // The joystick instance of the controller in use, opened by the first pulse
    // that finds one; -1 when none. Kept as an id, never a pointer, so that an
    // SDL shutdown in between cannot leave it dangling.
    int32_t instanceId_ = -1;
};

} // namespace tv
