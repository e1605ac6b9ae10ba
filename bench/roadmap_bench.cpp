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
#include "roadmap/MapMoover.h"
#include "worlds/Worlds.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tv {
namespace {

// The road map at 1080 x 1920 with its points laid out (the argument: 50,
// the first stretch of road; 500, a long one), half of them won (stars up),
// the rest locked, and the car in the middle: one whole frame (input,
// physics, updates, the interface's layout, then the render), the same while
// the map scrolls along the whole road, and, apart, the render alone.
class RoadMapBench {
public:
    RoadMapBench(benchmark::State& state, int points) {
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
        store_.setInt("Lvl", points - 1);
        for (int level = 0; level < points / 2; ++level)
            store_.setInt("LevelProgressScore" + std::to_string(level), 3);
        engine_.input().setScreenSize(kSize);
        registerGameWorlds(engine_, TARVELLO_SOURCE_DATA_DIR);
        engine_.addModule(&ui_);
        engine_.addModule(renderer_.get());
        renderer_->setOverlay(&ui_.drawList());
        engine_.loadWorldNow(1);
        Object* eye = engine_.world()->find("MapCamera");
        Camera* camera = eye ? eye->getComponent<Camera>() : nullptr;
        ui_.setProjection([camera](glm::vec3 p) -> std::optional<glm::vec2> {
            const glm::vec3 screen = camera->worldToScreenPoint(p, glm::vec2(kSize));
            if (screen.z <= 0.0f)
                return std::nullopt;
            return glm::vec2(screen);
        });
        // The fade-in and the camera's settling.
        for (int i = 0; i < 60; ++i)
            engine_.runFrame(1.0 / 60.0);
    }
    ~RoadMapBench() { engine_.shutdown(); }

    bool ready() const { return renderer_ != nullptr; }
    Engine& engine() { return engine_; }
    Renderer& renderer() { return *renderer_; }
    UiSystem& ui() { return ui_; }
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
};

void counters(benchmark::State& state, RoadMapBench& b) {
    state.counters["drawCalls"] = b.renderer().stats().drawCalls;
    state.counters["triangles"] = b.renderer().stats().triangles;
    state.counters["items"] = static_cast<double>(b.ui().drawList().items().size());
}

void BM_RoadMapFrame(benchmark::State& state) {
    RoadMapBench b(state, static_cast<int>(state.range(0)));
    if (!b.ready())
        return;
    for (auto _ : state) {
        b.engine().runFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(b.renderer().readPixel({0, 0}));
    }
    counters(state, b);
}
BENCHMARK(BM_RoadMapFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scroll target moves two units a frame, from the start of the road to
// its end and back, and the camera glides after it as a drag makes it do.
void BM_RoadMapScroll(benchmark::State& state) {
    RoadMapBench b(state, static_cast<int>(state.range(0)));
    if (!b.ready())
        return;
    World& world = *b.engine().world();
    Object* target = world.find("CameraMovePoint");
    const MapMoover* moover = world.find("MapMoover")->getComponent<MapMoover>();
    float z = MapMoover::kMinZ + 1.0f, step = 2.0f;
    for (auto _ : state) {
        z += step;
        if (z > moover->MaxZ - 1.0f || z < MapMoover::kMinZ + 1.0f)
            step = -step;
        glm::vec3 at = target->node().position();
        at.z = z;
        target->node().setPosition(at);
        b.engine().runFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(b.renderer().readPixel({0, 0}));
    }
    counters(state, b);
}
BENCHMARK(BM_RoadMapScroll)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the map: the road, its countryside and every point laid out.
void BM_RoadMapOpen(benchmark::State& state) {
    RoadMapBench b(state, static_cast<int>(state.range(0)));
    if (!b.ready())
        return;
    for (auto _ : state) {
        b.engine().loadWorldNow(1);
        b.engine().runFrame(1.0 / 60.0);
    }
    counters(state, b);
}
BENCHMARK(BM_RoadMapOpen)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoadMapRenderOnly(benchmark::State& state) {
    RoadMapBench b(state, static_cast<int>(state.range(0)));
    if (!b.ready())
        return;
    for (auto _ : state) {
        b.renderer().drawFrame(b.engine().world(), RoadMapBench::kSize);
        benchmark::DoNotOptimize(b.renderer().readPixel({0, 0}));
    }
    counters(state, b);
}
BENCHMARK(BM_RoadMapRenderOnly)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tv
