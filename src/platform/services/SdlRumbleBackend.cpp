/*
 * Plays haptic pulses as rumbles on a game controller found again by instance id at each pulse. A
 * pulse reuses the open controller, closes it if it has been detached, and then opens the first
 * one that will open. The id is the state kept between pulses, and the destructor closes the
 * controller through it if SDL still runs.
 */
#include "platform/services/SdlRumbleBackend.h"

#include "platform/input/SdlApi.h"

namespace tv {

namespace {

// The first attached controller, opened; null when there is none.
SDL_GameController* openFirstController() {
    const int count = sdl().NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!sdl().IsGameController(i)) {
            continue;
        }
        // Opening can fail for one index, so the search goes on to the next.
        if (SDL_GameController* controller = sdl().GameControllerOpen(i)) {
            return controller;
        }
    }
    return nullptr;
}

// Only a process that has SDL loaded can have its controller subsystem
// running; a rumble never loads SDL itself.
bool controllersRunning() {
    const SdlApi* api = sdlIfLoaded();
    return api && api->WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

} // namespace

RumbleShape rumbleShape(HapticPulse kind) {
    switch (kind) {
    case HapticPulse::Medium:
        return {0x6000, 0x6000, 40};
    case HapticPulse::Selection:
        return {0x0000, 0x3000, 15};
    case HapticPulse::Success:
        return {0x4000, 0x9000, 90};
    case HapticPulse::Failure:
        return {0xA000, 0x4000, 140};
    }
    return {0, 0, 0};
}

SdlRumbleBackend::~SdlRumbleBackend() {
    if (!controllersRunning()) {
        return;
    }
    if (SDL_GameController* controller = sdl().GameControllerFromInstanceID(instanceId_)) {
        sdl().GameControllerClose(controller);
    }
}

void SdlRumbleBackend::play(HapticPulse kind) {
    if (!controllersRunning()) {
        return;
    }
    SDL_GameController* controller = sdl().GameControllerFromInstanceID(instanceId_);
    if (controller && !sdl().GameControllerGetAttached(controller)) {
        // Closed here because the id that leads to it is overwritten below.
        sdl().GameControllerClose(controller);
        controller = nullptr;
    }
    if (!controller) {
        controller = openFirstController();
        // Back at -1 when nothing opens, so the next pulse searches again.
        instanceId_ = controller ? sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(controller)) : -1;
    }
    if (!controller) {
        return;
    }
    const RumbleShape shape = rumbleShape(kind);
    sdl().GameControllerRumble(controller, shape.lowFrequency, shape.highFrequency, shape.durationMs);
}

} // namespace tv
