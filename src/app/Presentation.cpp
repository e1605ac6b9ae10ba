/*
 * Owns the window and the renderer and joins them to the interface. openWindow must succeed before
 * openRenderer, which collects the art and the icon begun earlier as futures and chooses between
 * drawing to the window and to a frame of its own. Without a renderer the screenshot calls still
 * work: the request is dropped and screenshotError gives the reason. findMainCamera stands apart
 * and only reads the world.
 */
#include "app/Presentation.h"

#include "app/AppIcon.h"
#include "platform/input/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/Gallery.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace tv {

// Refills the gallery's interface every frame for the current screen size.
class Presentation::GalleryOverlay : public EngineModule {
public:
    void afterUpdate(Engine& engine) override {
        // The renderer is given this list's address, so it is emptied and refilled in place, not
        // replaced.
        list.clear();
        fillGalleryOverlay(list, glm::vec2(engine.input().screenSize()), engine.world());
    }
    DrawList2D list;
};

namespace {

// Used both to draw the icon and to hand its pixels to the window; the two must agree.
constexpr int kWindowIconSize = 128;

} // namespace

// Defined here because the header only declares the types its unique_ptrs own.
Presentation::Presentation() = default;

Presentation::~Presentation() {
    // GL objects go before the context that owns them.
    renderer_.reset();
    window_.reset();
}

bool Presentation::openWindow(glm::ivec2 size, bool headless, std::string* error, bool fullscreen,
                              std::function<void(bool)> onFullscreen) {
    WindowOptions options;
    // Headless, the renderer draws into a frame of its own: the offscreen
    // surface only carries the context, and a frame's worth of it would be
    // memory for nothing.
    constexpr glm::ivec2 kContextOnly{16, 16};
    options.size = headless ? kContextOnly : size;
    options.offscreen = headless;
    options.vsync = !headless;
    options.fullscreen = fullscreen && !headless;
    // The window's icon is no part of the first frame: it is drawn on
    // another thread and set when the renderer opens.
    if (!headless)
        icon_ = std::async(kBesideStart, &drawAppIcon, kWindowIconSize);
    window_ = SdlWindow::open(options, error);
    if (window_)
        window_->onFullscreenChanged(std::move(onFullscreen));
    // The size asked for, not the 16x16 of the headless surface: openRenderer makes the headless
    // frame from it.
    size_ = size;
    headless_ = headless;
    return window_ != nullptr;
}

void Presentation::startMakingArt(const std::string& cacheDir, const std::string& fontAtlasFile) {
    art_ = std::async(kBesideStart, &InterfaceArt::make, cacheDir, fontAtlasFile);
}

void Presentation::finishArt() {
    // Waiting does not take the result, so openRenderer can still do so afterwards. A future never
    // started or already taken is not valid and must not be waited on.
    if (art_.valid())
        art_.wait();
    if (icon_.valid())
        icon_.wait();
}

bool Presentation::openRenderer(UiSystem& ui, const std::string& cacheDir, const std::string& fontAtlasFile,
                                std::string* error) {
    if (!window_)
        return false;
    if (icon_.valid())
        window_->setIcon(icon_.get(), kWindowIconSize);
    // If startMakingArt was not called, the art is made here, and the caller waits for it.
    InterfaceArt art = art_.valid() ? art_.get() : InterfaceArt::make(cacheDir, fontAtlasFile);
    renderer_ = Renderer::create(headless_ ? size_ : glm::ivec2(0), error, std::move(art));
    if (!renderer_)
        return false;
    renderer_->setOverlay(&ui.drawList());
    if (headless_) {
        renderer_->setScreenshotFramesOnly(true);
        // The interface keeps this bare pointer in its callback, so it must not ask for drawn
        // frames once the renderer is gone.
        Renderer* renderer = renderer_.get();
        ui.setDrawnFrames([renderer] { return renderer->willDraw(); });
    } else {
        SdlWindow* window = window_.get();
        renderer_->setPresent([window] { window->swap(); });
        renderer_->setSkipUnchangedFrames(true);
    }
    return true;
}

void Presentation::showGallery(Engine& engine) {
    gallery_ = std::make_unique<GalleryOverlay>();
    engine.addModule(gallery_.get());
    // Call this after openRenderer, which would otherwise set the overlay back to the interface's
    // list.
    if (renderer_)
        renderer_->setOverlay(&gallery_->list);
}

EngineModule* Presentation::windowModule() const {
    return window_.get();
}

EngineModule* Presentation::rendererModule() const {
    return renderer_.get();
}

void Presentation::requestScreenshot(const std::string& path) {
    if (renderer_)
        renderer_->requestScreenshot(path);
}

std::string Presentation::screenshotError() const {
    if (!renderer_)
        return "no renderer: the screenshot needs a GLES 3 context";
    return renderer_->screenshotError();
}

Camera* findMainCamera(World& world) {
    const RenderScene* scene = world.findSystem<RenderScene>();
    if (!scene)
        return nullptr;
    Camera* best = nullptr;
    // The strict comparison keeps the first of equals: with depths 2, 0, 0 the second camera is
    // chosen.
    for (Camera* c : scene->cameras)
        if (!c->targetTexture && c->isActiveAndEnabled() && (!best || c->depth < best->depth))
            best = c;
    return best;
}

} // namespace tv
