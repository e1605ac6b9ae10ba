#pragma once
// The renderer module: each frame it draws the active world's cameras in
// order of depth (cameras with a target texture first), with their mesh
// renderers, contact shadows, trails and particles, then the interface's
// DrawList2D on top, then saves a pending screenshot and presents. A new
// frame waits until the GL has finished the last presented one.

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/InterfaceArt.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tv {

class Camera;
class RenderScene;

// One frame's figures: the 3D scene's and the interface's draws together.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
};

// What the renderer has asked the GL to hold, in bytes, and its largest
// screenshot buffer.
struct GpuMemory {
    size_t textures = 0;      // the interface's atlases
    size_t renderTargets = 0; // the own frame, the pictures drawn so far and their lent depth buffers
    size_t buffers = 0;       // meshes' vertices and indices; streamed buffers at their largest
    size_t readback = 0;      // the largest screenshot's rows, held on the CPU while it is written
    size_t total() const { return textures + renderTargets + buffers; }
};

class Renderer : public EngineModule {
public:
    // Needs a current GLES 3 context. With a framebuffer size the renderer
    // draws into its own framebuffer of that size (headless, screenshots);
    // with {0, 0} it draws into the window, sized by the engine's screen size.
    // Null, with the reason in error, when the GL objects cannot be made.
    // The interface draws with art (made beforehand, possibly on another
    // thread); the second form makes it here (see InterfaceArt::make).
    static std::unique_ptr<Renderer> create(glm::ivec2 framebufferSize, std::string* error, InterfaceArt art);
    static std::unique_ptr<Renderer> create(glm::ivec2 framebufferSize = {0, 0}, std::string* error = nullptr,
                                            const std::string& fontCacheDir = {},
                                            const std::string& fontAtlasFile = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The interface's list for each frame (may be null); read during render.
    void setOverlay(const DrawList2D* overlay) { overlay_ = overlay; }
    // Called after each frame, e.g. to swap the window's buffers.
    void setPresent(std::function<void()> present) { present_ = std::move(present); }
    // Writes a PNG of the next rendered frame.
    void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // With nobody watching (headless), only the frames that write a
    // screenshot need drawing.
    void setScreenshotFramesOnly(bool only) { screenshotFramesOnly_ = only; }
    // In a window: a frame that would look the same as the last one drawn
    // (FrameSignature) is neither drawn nor presented again; one a second
    // is, whatever, so nothing stale stays up for long.
    void setSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    long long framesSkipped() const { return framesSkipped_; }
    // Whether the coming render(engine) draws a frame.
    bool willDraw() const { return !screenshotFramesOnly_ || screenshotPending(); }
    // The last screenshot's result: empty when it was written.
    const std::string& screenshotError() const { return screenshotError_; }

    // Draws one frame of world (may be null) and the overlay at the given size.
    void drawFrame(World* world, glm::ivec2 size);
    // A pixel of the last frame, origin top left (RGBA).
    glm::u8vec4 readPixel(glm::ivec2 pixel) const;
    // Saves the current frame as a PNG; false with the reason in error.
    bool saveFrame(const std::string& path, std::string* error = nullptr) const;

    // Large screens: above this many pixels the screen cameras draw the 3D
    // scene at half the frame's width and height and stretch it onto the
    // frame; the interface is always drawn at the frame's own size, so text
    // stays sharp. 0 draws the scene at full size whatever the frame. On the
    // software rasteriser the stretch costs about 6 ns of CPU a frame pixel,
    // as much as a busy scene's pixel, so it pays only when it saves most of
    // them: up to 1080x2400 the scene is drawn natively (cheaper on every
    // screen measured at 1080x1920), a 1440x2560 frame draws a 720x1280
    // scene, still over 260 pixels an inch on a phone.
    static constexpr long kDefaultScenePixelLimit = 2'600'000;
    void setScenePixelLimit(long pixels) { scenePixelLimit_ = pixels; }
    long scenePixelLimit() const { return scenePixelLimit_; }
    // The size the last frame's scene was drawn at.
    glm::ivec2 sceneSize() const { return sceneSize_; }

    // The interface font (for measuring text).
    const Font* font() const { return font_.get(); }
    // The last frame's figures, and how many frames render(engine) has drawn.
    const RenderStats& stats() const { return stats_; }
    long long framesDrawn() const { return framesDrawn_; }
    GpuMemory gpuMemory() const;
    glm::ivec2 frameSize() const { return frameSize_; }

    void render(Engine& engine) override;

private:
    struct Impl;
    Renderer();
    void drawCamera(const Camera& camera, const RenderScene& scene, glm::ivec2 size);

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Font> font_;
    const DrawList2D* overlay_ = nullptr;
    std::function<void()> present_;
    std::string screenshotPath_;
    std::string screenshotError_;
    RenderStats stats_;
    long long framesDrawn_ = 0;
    long long framesSkipped_ = 0;
    bool skipUnchanged_ = false;
    bool haveSignature_ = false;
    uint64_t lastSignature_ = 0;
    double lastDrawnAt_ = 0.0;
    glm::ivec2 ownSize_{0};
    glm::ivec2 frameSize_{0};
    glm::ivec2 sceneSize_{0};
    long scenePixelLimit_ = kDefaultScenePixelLimit;
    bool screenshotFramesOnly_ = false;
    mutable size_t readback_ = 0;
};

} // namespace tv
