#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/Gallery.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

#include "app/TimingReport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace tv {
namespace {

// A hidden GL context and a renderer with a frame of its own; false, with
// the benchmark skipped, when there is none.
struct Stage {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    bool open(benchmark::State& state, glm::ivec2 size) {
        std::string error;
        window = SdlWindow::open({{64, 64}, "bench", true, false}, &error);
        if (!window) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return false;
        }
        renderer = Renderer::create(size, &error);
        if (!renderer)
            state.SkipWithError(error.c_str());
        return renderer != nullptr;
    }
};

// A phone-sized frame: 40 cars on a lot under a full interface. The
// argument is the renderer's scene pixel limit (0: the scene at full size).
void BM_RenderParkingLotFrame(benchmark::State& state) {
    const glm::ivec2 size(1080, 1920);
    Stage stage;
    if (!stage.open(state, size))
        return;
    Renderer* renderer = stage.renderer.get();
    renderer->setScenePixelLimit(state.range(0));
    Engine engine;
    engine.input().setScreenSize(size);
    engine.registerWorld(0, [](World& world) {
        Object* cam = world.createObject("Camera");
        cam->node().setPosition({0, 26, -22});
        cam->node().lookAt({0, 0, 2});
        cam->addComponent<Camera>()->fieldOfView = 55.0f;
        world.createObject("Sun")->addComponent<Light>();
        Object* ground = world.createObject("Ground");
        ground->addComponent<MeshRenderer>(
            MeshBuilder().color(glm::vec3(0.56f, 0.6f, 0.66f)).plane({60, 80}).buildShared(),
            Material::make(glm::vec4(1.0f)));
        const auto car = buildCarMesh();
        const auto trim = Material::make(glm::vec4(1.0f));
        for (int i = 0; i < 40; ++i) {
            Object* o = world.createObject("Car");
            o->node().setPosition({(i % 8 - 3.5f) * 2.8f, 0.0f, (i / 8 - 2.0f) * 6.0f});
            o->node().setEulerAngles({0, i % 2 ? 0.0f : 180.0f, 0});
            auto* mr = o->addComponent<MeshRenderer>(
                car, Material::make(glm::vec4(0.3f + 0.015f * i, 0.5f, 0.9f, 1)));
            mr->materials.push_back(trim);
            mr->castsContactShadow = true;
        }
    });
    engine.loadWorldNow(0);
    // About 60 interface items: the gallery's overlay with its text and icons.
    DrawList2D list;
    fillGalleryOverlay(list, glm::vec2(size), nullptr);
    renderer->setOverlay(&list);
    renderer->drawFrame(engine.world(), size);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        renderer->drawFrame(engine.world(), size);
        // Wait for the frame itself, not just its submission.
        benchmark::DoNotOptimize(renderer->readPixel({0, 0}));
    }
    state.counters["all_threads_cpu_ms"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(list.items().size());
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = renderer->stats().triangles;
}
// 0 and the default draw the scene at full size here; 1,000,000 halves it.
BENCHMARK(BM_RenderParkingLotFrame)
    ->Arg(Renderer::kDefaultScenePixelLimit)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor the frame above compares with: the same frame size cleared and read back.
void BM_RenderClearFloor(benchmark::State& state) {
    const glm::ivec2 size(1080, 1920);
    Stage stage;
    if (!stage.open(state, size))
        return;
    Renderer* renderer = stage.renderer.get();
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        renderer->drawFrame(nullptr, size);
        benchmark::DoNotOptimize(renderer->readPixel({0, 0}));
    }
    state.counters["all_threads_cpu_ms"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderClearFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tv
