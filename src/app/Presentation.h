#pragma once
// What the player sees: the window (or an offscreen surface when headless)
// and the renderer, joined to the engine loop in the right order, plus the
// camera projection that world-anchored widgets use.

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/InterfaceArt.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// How work made beside the start (while the store and the window open) runs:
// on a thread of its own, or, in the browser, which has no threads, when its
// result is asked for.
#ifdef __EMSCRIPTEN__
inline constexpr std::launch kBesideStart = std::launch::deferred;
#else
inline constexpr std::launch kBesideStart = std::launch::async;
#endif

class SdlWindow;
class Renderer;
class UiSystem;
class Camera;

class Presentation {
public:
    Presentation();
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // Opens the window and its context. Headless, the surface is offscreen
    // and the renderer draws into its own frame of that size. The window
    // module must join the loop before the interface reads input.
    // F11 switches a window to fullscreen and back; onFullscreen keeps the choice.
    bool openWindow(glm::ivec2 size, bool headless, std::string* error, bool fullscreen = false,
                    std::function<void(bool)> onFullscreen = {});
    // Starts making the interface's font and icons on another thread, so
    // that openRenderer finds them made; may be called before openWindow.
    void startMakingArt(const std::string& cacheDir, const std::string& fontAtlasFile);
    // Waits for the art still being made: its font may be on its way into
    // the cache, a file a process that ends at once would leave half written.
    void finishArt();
    // Creates the renderer over the open window, drawing the interface's list.
    // Headless, it draws only the frames that write a screenshot, and the
    // interface fills its list only for those. The font atlas is kept in cacheDir.
    // The font atlas baked at build time is read from fontAtlasFile.
    bool openRenderer(UiSystem& ui, const std::string& cacheDir, const std::string& fontAtlasFile,
                      std::string* error);
    // The gallery's own interface replaces the game's.
    void showGallery(Engine& engine);

    EngineModule* windowModule() const;
    EngineModule* rendererModule() const;
    bool rendering() const { return renderer_ != nullptr; }
    const Renderer* renderer() const { return renderer_.get(); }

    void requestScreenshot(const std::string& path);
    // Empty when the last requested screenshot was written.
    std::string screenshotError() const;

private:
    class GalleryOverlay;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<GalleryOverlay> gallery_;
    std::future<InterfaceArt> art_;
    std::future<std::vector<uint8_t>> icon_;
    glm::ivec2 size_{0};
    bool headless_ = false;
};

// The camera that draws the world to the screen: the active one with the
// lowest depth that has no target texture. Null when the world has none.
Camera* findMainCamera(World& world);

} // namespace tv
