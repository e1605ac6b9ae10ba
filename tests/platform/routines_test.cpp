/*
 * Runs coroutines that belong to a component through a real engine and checks on which frame each
 * wait ends and what stops a routine early. The fixture loads a world with one such component; a
 * test hands one of its coroutines to startRoutine under a name, then frames() advances the
 * engine. The coroutines write to the component's string log, often with the current frame or
 * physics step count, and the tests compare that log and the world's list of running routines with
 * the expected timing.
 */
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tv;

namespace {

class Owner : public ComponentOf<Owner> {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Seconds(float s) {
        log.push_back("begin");
        co_await WaitSeconds{s};
        log.push_back("after " + std::to_string(engine().frameCount()));
    }
    Routine Frames(int n) {
        co_await WaitFrames{n};
        log.push_back("frames " + std::to_string(engine().frameCount()));
    }
    Routine Steps(int n) {
        co_await WaitPhysicsSteps{n};
        log.push_back("steps " + std::to_string(engine().physicsStepCount()));
    }
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until " + std::to_string(engine().frameCount()));
    }
    // The tag is taken by value so that the coroutine frame holds its own copy; a reference would
    // dangle once the temporary string built for the call is gone.
    Routine Forever(std::string tag) {
        for (;;) {
            co_await NextFrame{};
            log.push_back(tag);
        }
    }
    Routine StopsItself() {
        co_await NextFrame{};
        // Stopping does not unwind the body that is running: it goes on to its next co_await and
        // is not resumed after that.
        stopRoutine("Self");
        log.push_back("still running until the next wait");
        co_await NextFrame{};
        log.push_back("never");
    }
};

struct RoutineFixture : ::testing::Test {
    Engine engine;
    Owner* owner = nullptr;
    void SetUp() override {
        // Runs at each load of world 0 and points owner at the new component. The pointer is stale
        // once that world or the object is gone.
        engine.registerWorld(0, [this](World& w) { owner = w.createObject("o")->addComponent<Owner>(); });
        engine.registerWorld(1, [](World&) {});
        engine.loadWorldNow(0);
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(dt);
    }
};

} // namespace

TEST_F(RoutineFixture, WaitsForGameTimeFramesStepsAndConditions) {
    owner->startRoutine("SecondsIE", owner->Seconds(0.25f));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"begin"}))
        << "a routine runs up to its first wait at once";
    EXPECT_TRUE(owner->isRoutineRunning("SecondsIE"));
    // Two frames of 0.1 s give 0.2 s, short of the 0.25 s wait; the third passes it.
    frames(2);
    EXPECT_EQ(owner->log.size(), 1u);
    frames(1);
    EXPECT_EQ(owner->log.back(), "after 3");
    EXPECT_FALSE(owner->isRoutineRunning("SecondsIE"));

    owner->log.clear();
    owner->startRoutine("FramesIE", owner->Frames(2));
    owner->startRoutine("StepsIE", owner->Steps(7)); // 0.1 s frames: 5 steps each
    owner->startRoutine("UntilIE", owner->Until());
    frames(1);
    EXPECT_TRUE(owner->log.empty());
    frames(1);
    // Fifteen physics steps had run by frame 3, so seven more end at step 22, inside frame 5
    // (steps 21 to 25). The order shows that step waits resume before the frame waits of the same
    // frame.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"steps 22", "frames 5"}));
    owner->flag = true;
    frames(1);
    EXPECT_EQ(owner->log.back(), "until 6");
}

TEST_F(RoutineFixture, AWaitOfWholeFramesEndsOnItsLastFrame) {
    // Neither 0.8 nor 1/60 is exact in binary: the summed frames fall a hair
    // short of the float wait, which must not cost a frame.
    for (const float wait : {0.8f, 0.1f, 1.0f / 3.0f, 0.5f}) {
        SCOPED_TRACE(wait);
        owner->log.clear();
        owner->startRoutine("SecondsIE", owner->Seconds(wait));
        const long long start = engine.frameCount();
        // 60 frames a second make this 48, 6, 20 and 30 frames for the four waits; rounding
        // removes the float error in the product.
        const long long frameCount = std::llround(wait * 60.0);
        frames(static_cast<int>(frameCount) - 1, 1.0 / 60.0);
        EXPECT_EQ(owner->log.size(), 1u) << "too early";
        frames(1, 1.0 / 60.0);
        EXPECT_EQ(owner->log.back(), "after " + std::to_string(start + frameCount));
    }
}

TEST_F(RoutineFixture, StopByNameAllAndFromInside) {
    owner->startRoutine("A", owner->Forever("a"));
    owner->startRoutine("A", owner->Forever("a2"));
    owner->startRoutine("B", owner->Forever("b"));
    frames(1);
    // A second routine under a name in use does not replace the first: both run, in the order they
    // were started.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"a", "a2", "b"}));
    owner->stopRoutine("A");
    frames(1);
    EXPECT_EQ(owner->log.back(), "b");
    // One stop by name ended both routines called A.
    EXPECT_EQ(engine.world()->routines().runningNames(), (std::vector<std::string>{"B"}));
    owner->stopAllRoutines();
    EXPECT_EQ(engine.world()->routines().count(), 0u);

    owner->log.clear();
    owner->startRoutine("Self", owner->StopsItself());
    frames(3);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"still running until the next wait"}));
}

TEST_F(RoutineFixture, RoutinesDieWithDeactivationDestructionAndWorldLoads) {
    owner->startRoutine("A", owner->Forever("a"));
    owner->object().setActive(false);
    EXPECT_EQ(engine.world()->routines().count(), 0u) << "deactivation stops routines";
    owner->object().setActive(true);
    owner->startRoutine("A", owner->Forever("a"));
    owner->setEnabled(false);
    frames(1);
    // The single entry shows that the routine stopped by deactivation did not come back on
    // reactivation, and that the new one ran while the component was disabled.
    EXPECT_EQ(owner->log.size(), 1u) << "a disabled component keeps its routines";
    owner->setEnabled(true);

    engine.world()->destroy(&owner->object());
    frames(1);
    EXPECT_EQ(engine.world()->routines().count(), 0u);

    // The object was destroyed above, so world 0 is loaded again to give owner a live component.
    engine.loadWorldNow(0);
    owner->startRoutine("A", owner->Forever("a"));
    engine.loadWorld(1);
    frames(1);
    EXPECT_EQ(engine.world()->routines().count(), 0u);
}

TEST_F(RoutineFixture, InactiveObjectsCannotStartRoutines) {
    owner->object().setActive(false);
    owner->startRoutine("A", owner->Forever("a"));
    EXPECT_FALSE(owner->isRoutineRunning("A"));
}
