// What the start-up pays for the catalogue, and what it leaves for later:
// reading and checking every level file with the car templates (paid by
// every run), building one level's template (paid when it is played), and
// making the car meshes' vertices (paid on the first frame drawn).

#include "levels/CarCatalogue.h"
#include "levels/GameData.h"
#include "levels/LevelPrefab.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace tv;

constexpr size_t kLevel = 9;

void BM_LoadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        GameData data;
        if (!data.Load(TARVELLO_SOURCE_DATA_DIR).empty())
            throw std::runtime_error("the shipped catalogue was refused");
        fillCarTemplates(data);
        benchmark::DoNotOptimize(data.levelCount());
    }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_BuildLevelTemplate(benchmark::State& state) {
    GameData data;
    if (!data.Load(TARVELLO_SOURCE_DATA_DIR).empty())
        throw std::runtime_error("the shipped catalogue was refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(buildLevelPrefab(*data.levelDesc(kLevel), "level"));
}
BENCHMARK(BM_BuildLevelTemplate)->Unit(benchmark::kMicrosecond);

void BM_MakeCarMeshes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        GameData data;
        fillCarTemplates(data);
        state.ResumeTiming();
        for (const auto& car : data.cars())
            for (const MeshRenderer* r : car->root().getComponentsInChildren<MeshRenderer>(true))
                benchmark::DoNotOptimize(r->mesh->vertices().data());
    }
}
BENCHMARK(BM_MakeCarMeshes)->Unit(benchmark::kMillisecond);

} // namespace
