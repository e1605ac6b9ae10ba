/*
 * Gives interface tests an engine with an empty world 0, a UiSystem added as a module and a 1080
 * by 1920 screen, all ready before the test body runs. Tests build widgets with canvas, box and
 * stretched, then advance the engine with frame or tap. expectRect compares a rectangle's corners
 * with the expected ones within a tolerance.
 */
#pragma once
// A loaded empty world with the interface module and helpers to lay out
// widgets in a few lines.

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace tv::testing {

struct UiFixture : ::testing::Test {
    Engine engine;
    UiSystem ui;

    UiFixture() {
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
        engine.addModule(&ui);
        engine.input().setScreenSize({1080, 1920});
    }
    // The engine holds a pointer to ui, and ui is destroyed before engine because it is declared
    // later, so it has to be taken out first.
    ~UiFixture() override { engine.removeModule(&ui); }

    World& world() { return *engine.world(); }

    Object* canvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Object* o = world().createObject(name);
        o->addComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // An object under parent placed at a fixed size around an anchor point.
    Object* box(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                glm::vec2 pivot = glm::vec2(0.5f)) {
        Object* o = world().createObject(name, &parent->node());
        o->addComponent<UiRect>()->setPivot(pivot).place(anchor, position, size);
        return o;
    }
    Object* stretched(const std::string& name, Object* parent) {
        Object* o = world().createObject(name, &parent->node());
        o->addComponent<UiRect>()->stretch();
        return o;
    }

    void frame(double dt = 0.1) { engine.runFrame(dt); }
    // Both events are queued before the single frame runs, so press and release are handled
    // together.
    void tap(glm::vec2 p) {
        engine.input().pushPointer(PointerPhase::Down, p);
        engine.input().pushPointer(PointerPhase::Up, p);
        frame();
    }
};

inline void expectRect(const ScreenRect& r, glm::vec2 min, glm::vec2 max, float eps = 0.01f) {
    EXPECT_NEAR(r.min.x, min.x, eps);
    EXPECT_NEAR(r.min.y, min.y, eps);
    EXPECT_NEAR(r.max.x, max.x, eps);
    EXPECT_NEAR(r.max.y, max.y, eps);
}

} // namespace tv::testing
