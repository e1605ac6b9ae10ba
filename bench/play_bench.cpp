#include "levels/LevelBuilder.h"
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

#include <string>

namespace tv {
namespace {

// The play world at 1080 x 1920 on a busy level, its street and houses (or
// its basement) around the lot, the HUD over it and its hazards on the
// move: one whole frame (input, physics, updates, the interface's layout,
// then the render). The budget is 16 ms on the software renderer.
class PlayBench {
public:
    PlayBench(benchmark::State& state, int level, bool surroundings) {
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
        store_.setInt("Lvl", level);
        engine_.input().setScreenSize(kSize);
        registerGameWorlds(engine_, TARVELLO_SOURCE_DATA_DIR);
        engine_.addModule(&ui_);
        engine_.addModule(renderer_.get());
        renderer_->setOverlay(&ui_.drawList());
        engine_.loadWorldNow(2);
        Object* eye = engine_.world()->find("MainCamera");
        Camera* camera = eye ? eye->getComponent<Camera>() : nullptr;
        ui_.setProjection([camera](glm::vec3 p) -> std::optional<glm::vec2> {
            const glm::vec3 screen = camera->worldToScreenPoint(p, glm::vec2(kSize));
            if (screen.z <= 0.0f)
                return std::nullopt;
            return glm::vec2(screen);
        });
        // The fade-in, the camera's glide and the first uploads.
        for (int i = 0; i < 90; ++i)
            engine_.runFrame(1.0 / 60.0);
        // The same frame without them, to see what they cost.
        if (!surroundings)
            for (Object* o : engine_.world()->activeObjects())
                if (o->name() == "Surroundings")
                    o->setActive(false);
        Object* builder = engine_.world()->find("LevelBuilder");
        const LevelBuilder* b = builder ? builder->getComponent<LevelBuilder>() : nullptr;
        builtLevel_ = b ? b->builtLevelIndex() : -1;
    }
    ~PlayBench() { engine_.shutdown(); }

    bool ready() const { return renderer_ != nullptr; }
    Engine& engine() { return engine_; }
    Renderer& renderer() { return *renderer_; }
    int builtLevel() const { return builtLevel_; }
    static constexpr glm::ivec2 kSize{1080, 1920};

private:
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    MemoryPreferenceStore store_;
    ManualClock clock_{1798034709};
    Haptics haptics_;
    JsonRemoteVariables remote_;
    UiSystem ui_;
    Engine engine_;
    int builtLevel_ = -1;
};

void BM_PlayBusyLevelFrame(benchmark::State& state) {
    PlayBench b(state, static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!b.ready())
        return;
    for (auto _ : state) {
        b.engine().runFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(b.renderer().readPixel({0, 0}));
    }
    state.counters["level"] = b.builtLevel();
    state.counters["drawCalls"] = b.renderer().stats().drawCalls;
    state.counters["triangles"] = b.renderer().stats().triangles;
}
// The catalogue's busiest daylight lot, and an underground one under its fog;
// with the surroundings (1) and without them (0).
BENCHMARK(BM_PlayBusyLevelFrame)
    ->ArgNames({"level", "surroundings"})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Args({38, 1})
    ->Args({38, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace tv
