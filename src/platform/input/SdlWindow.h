#pragma once
// The SDL2 window with its GLES 3.0 context, and the module that turns SDL
// events into engine input each frame. Offscreen, SDL's "offscreen" video
// driver renders through EGL (Mesa llvmpipe) with no display at all.

#include "platform/core/Engine.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// True when a display server is reachable (DISPLAY or WAYLAND_DISPLAY set).
bool displayAvailable();

// Turns SDL events into Input calls and focus/quit requests. Mouse and the
// first finger are both "the pointer"; events SDL synthesises from the
// other kind are dropped, so a touch never arrives twice.
class SdlEventPump {
public:
    // Window coordinates times scale give drawable pixels (high DPI).
    void setScale(glm::vec2 scale) { scale_ = scale; }
    // Drawable size in pixels; touch positions arrive normalised to it.
    void setDrawableSize(glm::ivec2 size) { drawable_ = size; }
    void handle(const SDL_Event& event, Engine& engine);
    // True once after F11 went down: the window owner switches fullscreen.
    bool takeFullscreenToggle() { return std::exchange(fullscreenToggle_, false); }

private:
    glm::vec2 scale_{1.0f};
    glm::ivec2 drawable_{540, 960};
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool fullscreenToggle_ = false;
};

struct WindowOptions {
    glm::ivec2 size{540, 960}; // window size, portrait
    std::string title = "Tarvello";
    bool offscreen = false; // SDL's offscreen driver, no display needed
    bool vsync = true;
    bool fullscreen = false; // fill the desktop; F11 switches it
    // The window's icon, iconSize pixels square, RGBA rows top to bottom; none when empty.
    std::vector<uint8_t> iconRgba = {};
    int iconSize = 0;
};

class SdlWindow : public EngineModule {
public:
    // Null, with the reason in error, when libSDL2 or libGLESv2 cannot be
    // loaded or SDL, the window or the GLES 3.0 context cannot be made. The
    // context is current and the GL functions loaded on return.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string* error = nullptr);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;
    bool offscreen() const { return offscreen_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    // The window's icon, size pixels square, RGBA rows top to bottom.
    void setIcon(const std::vector<uint8_t>& rgba, int size);
    // Called with the new state each time F11 switches it, to keep the choice.
    void onFullscreenChanged(std::function<void(bool)> listener) {
        onFullscreenChanged_ = std::move(listener);
    }
    void swap();

    // Pumps SDL events into the engine and keeps the screen size current.
    void beginFrame(Engine& engine) override;

private:
    SdlWindow() = default;
    void updateSizes();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SdlEventPump pump_;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    std::function<void(bool)> onFullscreenChanged_;
};

} // namespace tv
