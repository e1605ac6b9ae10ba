#include "RenderedWorld.h"

#include "app/TimingReport.h"
#include "levels/LevelBuilder.h"
#include "platform/core/Object.h"

#include <benchmark/benchmark.h>

namespace tv {
namespace {

// The play world at 1080 x 1920 on a busy level, its street and houses (or
// its basement) around the lot, the HUD over it and its hazards on the
// move: one whole frame (input, physics, updates, the interface's layout,
// then the render). The goal is 8 ms on the software renderer, half the
// 16.7 ms a frame has at 60 fps.
void BM_PlayBusyLevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    // The fade-in, the camera's glide and the first uploads first.
    RenderedWorld b(
        state, 2, "MainCamera", [level](PreferenceStore& s) { s.setInt("Lvl", level); }, 90);
    if (!b.ready())
        return;
    World& world = *b.engine().world();
    // The same frame without them, to see what they cost.
    if (state.range(1) == 0)
        for (Object* o : world.activeObjects())
            if (o->name() == "Surroundings")
                o->setActive(false);
    Object* builder = world.find("LevelBuilder");
    const LevelBuilder* built = builder ? builder->getComponent<LevelBuilder>() : nullptr;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        b.engine().runFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(b.renderer().readPixel({0, 0}));
    }
    // The software rasteriser's threads count too.
    state.counters["all_threads_cpu_ms"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["level"] = built ? built->builtLevelIndex() : -1;
    state.counters["drawCalls"] = b.renderer().stats().drawCalls;
    state.counters["triangles"] = b.renderer().stats().triangles;
}
// The catalogue's densest lots, by their first frame at 1080 x 1920 with the
// HUD: the daylight one with the most draw calls (206, "Harbour deck") and
// the underground one with the most triangles (200, "Bottom level", under
// its fog); with the surroundings (1) and without them (0).
BENCHMARK(BM_PlayBusyLevelFrame)
    ->ArgNames({"level", "surroundings"})
    ->Args({206, 1})
    ->Args({206, 0})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace tv
