#pragma once
// One of the game's worlds drawn by the real renderer into a frame of its
// own: the offscreen GL context, in-memory services, the interface with the
// world camera's projection, and the world loaded and run in for a while.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/SdlWindow.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/Haptics.h"
#include "platform/services/JsonRemoteVariables.h"
#include "platform/services/ManualClock.h"
#include "platform/ui/UiSystem.h"
#include "worlds/Worlds.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace tv {

class RenderedWorld {
public:
    static constexpr glm::ivec2 kSize{1080, 1920};

    // fill writes the store the world starts from; settleFrames run before
    // the benchmark's own frames (the fade-in, the camera's glide).
    RenderedWorld(benchmark::State& state, int world, const std::string& cameraName,
                  const std::function<void(PreferenceStore&)>& fill, int settleFrames) {
        // Each case starts from a new run's profile.
        resetGameForNewRun();
        std::string error;
        window_ = SdlWindow::open({{64, 64}, "bench", true, false}, &error);
        if (!window_) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        renderer_ = Renderer::create(kSize, &error);
        if (!renderer_) {
            state.SkipWithError(error.c_str());
            return;
        }
        Services& s = engine_.services();
        s.prefs = &store_;
        s.clock = &clock_;
        s.haptics = &haptics_;
        s.remote = &remote_;
        if (fill)
            fill(store_);
        engine_.input().setScreenSize(kSize);
        registerGameWorlds(engine_, TARVELLO_SOURCE_DATA_DIR);
        engine_.addModule(&ui_);
        engine_.addModule(renderer_.get());
        renderer_->setOverlay(&ui_.drawList());
        engine_.loadWorldNow(world);
        Object* eye = engine_.world()->find(cameraName);
        Camera* camera = eye ? eye->getComponent<Camera>() : nullptr;
        ui_.setProjection([camera](glm::vec3 p) -> std::optional<glm::vec2> {
            if (!camera)
                return std::nullopt;
            const glm::vec3 screen = camera->worldToScreenPoint(p, glm::vec2(kSize));
            if (screen.z <= 0.0f)
                return std::nullopt;
            return glm::vec2(screen);
        });
        for (int i = 0; i < settleFrames; ++i)
            engine_.runFrame(1.0 / 60.0);
    }
    ~RenderedWorld() { engine_.shutdown(); }
    RenderedWorld(const RenderedWorld&) = delete;
    RenderedWorld& operator=(const RenderedWorld&) = delete;

    bool ready() const { return renderer_ != nullptr; }
    Engine& engine() { return engine_; }
    Renderer& renderer() { return *renderer_; }
    UiSystem& ui() { return ui_; }

private:
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    MemoryPreferenceStore store_;
    ManualClock clock_{1798034709};
    Haptics haptics_;
    JsonRemoteVariables remote_;
    UiSystem ui_;
    Engine engine_;
};

} // namespace tv
