#include "RenderedWorld.h"
#include "roadmap/MapMoover.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tv {
namespace {

// The road map at 1080 x 1920 with its points laid out (the argument: 50,
// the first stretch of road; 500, a long one), half of them won (stars up),
// the rest locked, and the car in the middle: one whole frame (input,
// physics, updates, the interface's layout, then the render), the same while
// the map scrolls along the whole road, and, apart, the render alone.
class RoadMapBench : public RenderedWorld {
public:
    // The fade-in and the camera's settling run first.
    RoadMapBench(benchmark::State& state, int points)
        : RenderedWorld(
              state, 1, "MapCamera", [points](PreferenceStore& store) { halfWon(store, points); }, 60) {}

private:
    static void halfWon(PreferenceStore& store, int points) {
        store.setInt("Lvl", points - 1);
        for (int level = 0; level < points / 2; ++level)
            store.setInt("LevelProgressScore" + std::to_string(level), 3);
    }
};

void counters(benchmark::State& state, RenderedWorld& b) {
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
        b.renderer().drawFrame(b.engine().world(), RenderedWorld::kSize);
        benchmark::DoNotOptimize(b.renderer().readPixel({0, 0}));
    }
    counters(state, b);
}
BENCHMARK(BM_RoadMapRenderOnly)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tv
