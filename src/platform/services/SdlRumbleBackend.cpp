#include "platform/services/SdlRumbleBackend.h"

#include <SDL.h>

namespace tv {

namespace {

// The first attached controller, opened; null when there is none.
SDL_GameController* openFirstController() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
            return controller;
        }
    }
    return nullptr;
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
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId_)) {
        SDL_GameControllerClose(controller);
    }
}

void SdlRumbleBackend::play(HapticPulse kind) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId_);
    if (controller && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (!controller) {
        controller = openFirstController();
        instanceId_ = controller ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) : -1;
    }
    if (!controller) {
        return;
    }
    const RumbleShape shape = rumbleShape(kind);
    SDL_GameControllerRumble(controller, shape.lowFrequency, shape.highFrequency, shape.durationMs);
}

} // namespace tv
