#pragma once
// The SDL2 functions the game calls, taken from libSDL2 the first time a
// window, an audio device or a controller needs them rather than linked, so
// a run that draws nothing and plays no sound never maps SDL and the
// window-system libraries it pulls in. SDL's headers give the types and
// constants; calls go through the table: sdl().PollEvent(&event).

#include <SDL.h>

#include <string>

// Every SDL function the game calls, by its name without "SDL_".
#define TV_SDL_FUNCTIONS(X)                                                                                  \
    X(CloseAudioDevice)                                                                                      \
    X(CreateRGBSurfaceWithFormatFrom)                                                                        \
    X(CreateWindow)                                                                                          \
    X(DestroyWindow)                                                                                         \
    X(FreeSurface)                                                                                           \
    X(GL_CreateContext)                                                                                      \
    X(GL_DeleteContext)                                                                                      \
    X(GL_GetDrawableSize)                                                                                    \
    X(GL_MakeCurrent)                                                                                        \
    X(GL_SetAttribute)                                                                                       \
    X(GL_SetSwapInterval)                                                                                    \
    X(GL_SwapWindow)                                                                                         \
    X(GameControllerClose)                                                                                   \
    X(GameControllerFromInstanceID)                                                                          \
    X(GameControllerGetAttached)                                                                             \
    X(GameControllerGetJoystick)                                                                             \
    X(GameControllerOpen)                                                                                    \
    X(GameControllerRumble)                                                                                  \
    X(GetCurrentVideoDriver)                                                                                 \
    X(GetError)                                                                                              \
    X(GetWindowSize)                                                                                         \
    X(InitSubSystem)                                                                                         \
    X(IsGameController)                                                                                      \
    X(JoystickInstanceID)                                                                                    \
    X(LockAudioDevice)                                                                                       \
    X(NumJoysticks)                                                                                          \
    X(OpenAudioDevice)                                                                                       \
    X(PauseAudioDevice)                                                                                      \
    X(PollEvent)                                                                                             \
    X(QuitSubSystem)                                                                                         \
    X(SetHint)                                                                                               \
    X(SetWindowIcon)                                                                                         \
    X(UnlockAudioDevice)                                                                                     \
    X(WasInit)

namespace tv {

struct SdlApi {
#define TV_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    TV_SDL_FUNCTIONS(TV_SDL_MEMBER)
#undef TV_SDL_MEMBER
};

// Loads libSDL2 and every function once; null, with the reason in error,
// when the library or a function is missing.
const SdlApi* loadSdl(std::string* error = nullptr);

// The functions when libSDL2 is already in the process, without loading it:
// null means no SDL subsystem can be running.
const SdlApi* sdlIfLoaded();

// The loaded functions; only after loadSdl (or sdlIfLoaded) gave a table.
const SdlApi& sdl();

} // namespace tv
