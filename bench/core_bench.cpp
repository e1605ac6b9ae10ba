// One frame of a busy world: 2,000 active objects with per-frame and
// physics-step hooks, and 500 routines waiting on time, frames and conditions.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tv;

class Spinner : public ComponentOf<Spinner> {
public:
    float angle = 0.0f;
    float speed = 1.0f;
    void update(float dt) override {
        angle += speed * dt;
        node().setLocalEulerAngles({0.0f, angle, 0.0f});
    }
    // Adds 0.001 per second of stepping, so objects that start at speed 0 (i = 0, 17, 34 and so
    // on) begin to turn as well.
    void physicsStep(float dt) override { speed += 0.001f * dt; }
};

class Waiter : public ComponentOf<Waiter> {
public:
    int ticks = 0;
    // The kind is fixed when the routine starts, so it repeats one sort of wait for ever and the
    // routine count holds steady while frames are timed.
    Routine Wait(int kind) {
        for (;;) {
            switch (kind % 3) {
            case 0:
                co_await WaitSeconds{0.5f};
                break;
            case 1:
                co_await WaitFrames{3};
                break;
            default:
                // The condition counts its own checks and holds on each seventh one (7, 14, 21).
                // It captures this, so the component must outlive the wait.
                co_await WaitUntil{[this] { return ++ticks % 7 == 0; }};
                break;
            }
        }
    }
};

void BM_WorldFrame(benchmark::State& state) {
    Engine engine;
    engine.registerWorld(0, [](World& world) {
        Object* root = world.createObject("root");
        for (int i = 0; i < 2000; ++i) {
            // One object in ten has no parent; the other 1,800 hang under root.
            Object* o = world.createObject("obj", i % 10 == 0 ? nullptr : &root->node());
            o->addComponent<Spinner>()->speed = static_cast<float>(i % 17);
            if (i < 500) {
                auto* w = o->addComponent<Waiter>();
                w->startRoutine("WaitIE", w->Wait(i));
            }
        }
    });
    engine.loadWorldNow(0);
    for (auto _ : state)
        engine.runFrame(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(engine.world()->routines().count());
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

} // namespace
