#include "RenderedWorld.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tv {
namespace {

// The road map at 1080 x 1920 with every point of the 50-level sequence laid
// out, half of them won (stars up), the rest locked, and the car in the
// middle: one whole frame (input, physics, updates, the interface's layout,
// then the render) and, apart, the render of that frame alone.
void halfWon(PreferenceStore& store) {
    store.setInt("Lvl", 25);
    for (int level = 0; level < 25; ++level)
        store.setInt("LevelProgressScore" + std::to_string(level), 3);
}

void counters(benchmark::State& state, RenderedWorld& b) {
    state.counters["drawCalls"] = b.renderer().stats().drawCalls;
    state.counters["triangles"] = b.renderer().stats().triangles;
    state.counters["items"] = static_cast<double>(b.ui().drawList().items().size());
}

void BM_RoadMapFrame(benchmark::State& state) {
    // The fade-in and the camera's settling first.
    RenderedWorld b(state, 1, "MapCamera", halfWon, 60);
    if (!b.ready())
        return;
    for (auto _ : state) {
        b.engine().runFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(b.renderer().readPixel({0, 0}));
    }
    counters(state, b);
}
BENCHMARK(BM_RoadMapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoadMapRenderOnly(benchmark::State& state) {
    RenderedWorld b(state, 1, "MapCamera", halfWon, 60);
    if (!b.ready())
        return;
    for (auto _ : state) {
        b.renderer().drawFrame(b.engine().world(), RenderedWorld::kSize);
        benchmark::DoNotOptimize(b.renderer().readPixel({0, 0}));
    }
    counters(state, b);
}
BENCHMARK(BM_RoadMapRenderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tv
