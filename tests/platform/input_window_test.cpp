/*
 * Feeds hand-made SDL events to the event pump and reads the outcome from the engine: queued
 * pointer events, key state, focus and the quit request. No window or device is needed, because
 * each helper fills one event and hands it straight to the pump. Taking the pointer events also
 * empties the queue, so each check sees just what came since the last one.
 */
#include "platform/core/Engine.h"
#include "platform/input/SdlWindow.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

// A new engine and pump for each test, so no finger, key or focus state carries over.
struct PumpFixture : ::testing::Test {
    Engine engine;
    SdlEventPump pump;

    // SDL_Event is a union, so motion and button events fill different members. Motion is sent
    // with the left button held, which makes it a drag.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        pump.handle(e, engine);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        pump.handle(e, engine);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        pump.handle(e, engine);
    }
};

TEST_F(PumpFixture, MouseBecomesThePointerScaledToDrawablePixels) {
    // With a scale of 2, the press at (10, 20) arrives at (20, 40) and the release at (16, 26) at
    // (32, 52).
    pump.setScale({2.0f, 2.0f});
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEMOTION, 15, 25);
    mouse(SDL_MOUSEBUTTONUP, 16, 26);
    const auto events = engine.input().takePointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].position, glm::vec2(20, 40));
    EXPECT_EQ(events[1].phase, PointerPhase::Drag);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].position, glm::vec2(32, 52));
}

TEST_F(PumpFixture, OnlyTheFirstFingerSteersAndSynthesisedEventsAreDropped) {
    // Turns fractions into pixels: (0.5, 0.25) becomes (250, 250), and a move to x 0.6 becomes
    // 300.
    pump.setDrawableSize({500, 1000});
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);   // second finger
    finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f); // ignored
    mouse(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f);
    // Lifting the second finger must not end the drag of the first.
    finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 7, 0.6f, 0.3f);
    // No finger is down by now, so this one would be taken as a new first finger if its touch id
    // did not mark it.
    finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID); // touch made from the mouse
    const auto events = engine.input().takePointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].position, glm::vec2(250, 250));
    EXPECT_EQ(events[1].phase, PointerPhase::Drag);
    EXPECT_EQ(events[1].position, glm::vec2(300, 250));
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    // After the first finger lifts, a new one takes over.
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    EXPECT_EQ(engine.input().takePointerEvents().size(), 1u);
}

TEST_F(PumpFixture, MotionWithoutAButtonAndOtherButtonsAreNotPointerEvents) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = 0;
    pump.handle(e, engine);
    // Clears the union, so that nothing of the motion event is read as part of the button event.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    pump.handle(e, engine);
    EXPECT_TRUE(engine.input().takePointerEvents().empty());
}

TEST_F(PumpFixture, KeysFocusAndClose) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    pump.handle(key, engine);
    EXPECT_TRUE(engine.input().backPressed());
    key.type = SDL_KEYUP;
    pump.handle(key, engine);
    EXPECT_FALSE(engine.input().keyHeld(SDL_SCANCODE_ESCAPE));

    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(engine.focused());
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(engine.focused());
    EXPECT_FALSE(engine.quitRequested());
    // Closing does two things at once: it takes the focus away and asks to quit.
    window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(engine.focused());
    EXPECT_TRUE(engine.quitRequested());
}

TEST(Window, RefusesAnEmptySize) {
    std::string error;
    // One zero side is enough to be refused, with a null window and a filled error text.
    EXPECT_EQ(SdlWindow::open({{0, 100}, "t", true, false}, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
