// The world keeps a list per phase of the components that run in it; these
// cases switch components on and off around and during a phase.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tv;

namespace {

class Hooked : public ComponentOf<Hooked> {
public:
    Hooked(std::vector<std::string>* log, std::string id, int order, unsigned phases)
        : log_(log), id_(std::move(id)), order_(order), phases_(phases) {}
    int stepOrder() const override { return order_; }
    unsigned phases() const override { return phases_; }
    void physicsStep(float) override { run("step"); }
    void update(float) override { run("update"); }
    void lateUpdate(float) override { run("late"); }
    // Run once, in the next hook of any phase, after it is logged.
    std::function<void()> next;

private:
    void run(const char* phase) {
        log_->push_back(id_ + ":" + phase);
        if (auto fn = std::exchange(next, nullptr))
            fn();
    }
    std::vector<std::string>* log_;
    std::string id_;
    int order_;
    unsigned phases_;
};

struct PhaseListTest : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    using Log = std::vector<std::string>;

    void SetUp() override {
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
    }
    Hooked* add(const std::string& id, int order, unsigned phases = Component::kUpdate) {
        return engine.world()->createObject(id)->addComponent<Hooked>(&log, id, order, phases);
    }
    Log frame(double elapsed = 0.0) {
        log.clear();
        engine.runFrame(elapsed);
        return log;
    }
};

} // namespace

TEST_F(PhaseListTest, SwitchedDuringAPhaseRunsIfItsTurnIsStillToCome) {
    Hooked* first = add("first", 0);
    Hooked* ahead = add("ahead", 5);
    Hooked* behind = add("behind", -5);
    add("last", 10);
    frame();
    ahead->setEnabled(false);
    behind->object().setActive(false);
    EXPECT_EQ(frame(), (Log{"first:update", "last:update"}));

    // Switched back on by "first": "ahead" still has its turn this update,
    // "behind" had it already and waits for the next.
    first->next = [&] {
        ahead->setEnabled(true);
        behind->object().setActive(true);
    };
    EXPECT_EQ(frame(), (Log{"first:update", "ahead:update", "last:update"}));
    EXPECT_EQ(frame(), (Log{"behind:update", "first:update", "ahead:update", "last:update"}));

    // Off and on again within one phase, before its turn: it runs once.
    first->next = [&] {
        ahead->setEnabled(false);
        ahead->setEnabled(true);
        ahead->object().setActive(false);
        ahead->object().setActive(true);
    };
    EXPECT_EQ(frame(), (Log{"behind:update", "first:update", "ahead:update", "last:update"}));
}

TEST_F(PhaseListTest, EachComponentRunsOnlyInItsOwnPhases) {
    add("both", 0, Component::kUpdate | Component::kPhysicsStep);
    add("late", 0, Component::kLateUpdate);
    Hooked* none = add("none", 0, 0);
    frame();
    EXPECT_EQ(frame(0.02), (Log{"both:step", "both:update", "late:late"}));
    none->setEnabled(false);
    none->setEnabled(true);
    EXPECT_EQ(frame(0.02), (Log{"both:step", "both:update", "late:late"}));
}

TEST_F(PhaseListTest, SwitchedOffBetweenPhasesOfAFrameMissesTheRest) {
    Hooked* stepper = add("stepper", 0, Component::kPhysicsStep);
    Hooked* all = add("all", 1, Component::kUpdate | Component::kLateUpdate | Component::kPhysicsStep);
    frame();
    // Turned off in the physics step: no update or late update this frame;
    // back from the next step on, in its place.
    stepper->next = [&] { all->setEnabled(false); };
    EXPECT_EQ(frame(0.02), (Log{"stepper:step"}));
    all->setEnabled(true);
    EXPECT_EQ(frame(0.04),
              (Log{"stepper:step", "all:step", "stepper:step", "all:step", "all:update", "all:late"}));
}
