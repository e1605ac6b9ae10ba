// The interface's share of a frame in which the finger drags over a button:
// one press and many drag events arrive in the same frame, over a screen of
// a few hundred widgets.

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tv {
namespace {

// Counter: pointer events routed per frame. Argument: drag events in the frame.
void BM_DragOverAButton(benchmark::State& state) {
    Engine engine;
    UiSystem ui;
    engine.registerWorld(0, [](World&) {});
    engine.loadWorldNow(0);
    engine.input().setScreenSize({1080, 1920});
    World& world = *engine.world();
    Object* canvas = world.createObject("Canvas");
    const Button* first = nullptr;
    canvas->addComponent<Canvas>();
    // Twelve rows of eight buttons, each with its picture and its label.
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 8; ++column) {
            Object* button = world.createObject("Button" + std::to_string(row * 8 + column), &canvas->node());
            button->addComponent<UiRect>()->place(
                {0.0f, 1.0f},
                {70.0f + 135.0f * static_cast<float>(column), -80.0f - 150.0f * static_cast<float>(row)},
                {120.0f, 130.0f});
            button->addComponent<Image>();
            Button* handler = button->addComponent<Button>();
            handler->onClick = [] {};
            first = first ? first : handler;
            Object* label = world.createObject("Label", &button->node());
            label->addComponent<UiRect>()->stretch();
            label->addComponent<Label>()->setText("Item");
        }
    engine.runFrame(0.02);
    const auto drags = static_cast<int>(state.range(0));
    glm::vec2 over{0.0f};
    for (const UiNode& node : layoutInterface(world, {1080.0f, 1920.0f}, {}))
        if (node.object == &first->object())
            over = glm::vec2(node.toScreen * glm::vec3((node.rect.min + node.rect.max) * 0.5f, 1.0f));
    engine.input().pushPointer(PointerPhase::Down, over);
    ui.beginFrame(engine);
    if (!first->pressed()) {
        state.SkipWithError("the press misses the first button");
        return;
    }
    engine.input().pushPointer(PointerPhase::Up, {1070.0f, 1910.0f});
    ui.beginFrame(engine);
    for (auto _ : state) {
        engine.input().pushPointer(PointerPhase::Down, over);
        for (int i = 0; i < drags; ++i)
            engine.input().pushPointer(PointerPhase::Drag, over + glm::vec2(static_cast<float>(i % 5), 0.0f));
        ui.beginFrame(engine);
        state.PauseTiming();
        engine.input().pushPointer(PointerPhase::Up, {1070.0f, 1910.0f});
        ui.beginFrame(engine);
        state.ResumeTiming();
    }
    state.counters["events"] = static_cast<double>(drags + 1);
}
BENCHMARK(BM_DragOverAButton)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tv
