#include "UiFixture.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerSurface.h"
#include "platform/ui/Slider.h"

#include <string>
#include <vector>

using namespace tv;

namespace {

// Two overlapping buttons, a plain panel, and the play area's surface.
struct RoutingTest : tv::testing::UiFixture {
    std::vector<std::string> log;
    Object* root = nullptr;
    Button* under = nullptr;
    Button* over = nullptr;

    RoutingTest() {
        root = canvas();
        // Under spans x 340 to 740 and Over x 440 to 840, both y 400 to 600. So (700, 500) hits
        // both, (380, 500) only Under, and (100, 1000) neither.
        under = button("Under", {540, 500}, {400, 200});
        over = button("Over", {640, 500}, {400, 200}); // later sibling: on top
        box("Panel", root, {0, 0}, {0, 1200}, {1080, 300}, {0, 0})->addComponent<Image>();
        PointerSurface* surface = world().createObject("PlayArea")->addComponent<PointerSurface>();
        surface->downHandler = [this](const PointerEvent& e) { note("down", e); };
        surface->dragHandler = [this](const PointerEvent& e) { note("drag", e); };
        surface->upHandler = [this](const PointerEvent& e) { note("up", e); };
    }
    Button* button(const std::string& name, glm::vec2 centre, glm::vec2 size) {
        Object* o = box(name, root, {0, 0}, centre, size);
        o->addComponent<Image>();
        Button* b = o->addComponent<Button>();
        b->onClick = [this, name] { log.push_back("click " + name); };
        return b;
    }
    void note(const char* what, const PointerEvent& e) {
        log.push_back(std::string(what) + " " + std::to_string(int(e.position.x)) + "," +
                      std::to_string(int(e.position.y)));
    }
    void press(glm::vec2 p) { engine.input().pushPointer(PointerPhase::Down, p); }
    void drag(glm::vec2 p) { engine.input().pushPointer(PointerPhase::Drag, p); }
    void release(glm::vec2 p) { engine.input().pushPointer(PointerPhase::Up, p); }
    // Hands over the log and leaves it empty, so the next expectation sees only what happened
    // since this call.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(RoutingTest, TopmostWidgetTakesTheTap) {
    tap({700, 500}); // both buttons overlap here
    EXPECT_EQ(take(), Log{"click Over"});
    tap({380, 500}); // only the lower one
    EXPECT_EQ(take(), Log{"click Under"});
    over->object().setActive(false);
    tap({700, 500});
    EXPECT_EQ(take(), Log{"click Under"});
}

// Several taps in one frame: the interface is laid out once for them, and
// again after a click that changes it.
TEST_F(RoutingTest, ATapInTheSameFrameSeesWhatTheClickBeforeItChanged) {
    over->onClick = [this] {
        log.push_back("click Over");
        over->object().setActive(false);
    };
    for (int i = 0; i < 2; ++i) {
        press({700, 500});
        drag({705, 500});
        release({705, 500});
    }
    frame();
    EXPECT_EQ(take(), (Log{"click Over", "click Under"}));
}

TEST_F(RoutingTest, UntakenPointerGoesToThePlayAreaWithItsDragAndRelease) {
    press({100, 1000});
    drag({150, 1000});
    // Ends the frame in mid-gesture: the surface's hold on the pointer has to last from one frame
    // to the next.
    frame();
    drag({400, 500}); // over a button now: still the surface's gesture
    release({400, 500});
    frame();
    EXPECT_EQ(take(), (Log{"down 100,1000", "drag 150,1000", "drag 400,500", "up 400,500"}));
}

TEST_F(RoutingTest, PressOnAWidgetKeepsItsGestureFromThePlayArea) {
    press({380, 500});
    drag({100, 1000});
    frame();
    release({100, 1000}); // released outside: no click, nothing for the surface
    frame();
    EXPECT_TRUE(take().empty());
    press({380, 500});
    drag({100, 1000});
    drag({390, 510}); // back inside before letting go
    release({390, 510});
    frame();
    EXPECT_EQ(take(), Log{"click Under"});
}

TEST_F(RoutingTest, PressedLookOnlyWhileHeldOverTheButton) {
    press({380, 500});
    frame();
    EXPECT_TRUE(under->pressed());
    drag({100, 1000});
    frame();
    EXPECT_FALSE(under->pressed());
    release({100, 1000});
    frame();
    EXPECT_FALSE(under->pressed());
}

// A non-interactable button takes the press without clicking, so neither the
// button below it nor the play area reacts.
TEST_F(RoutingTest, NonInteractableControlsBlockWithoutClicking) {
    struct Case {
        const char* what;
        std::function<void(RoutingTest&)> disable;
    };
    const Case cases[] = {
        {"button flag", [](RoutingTest& t) { t.over->interactable = false; }},
        {"group above", [](RoutingTest& t) { t.root->addComponent<UiGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.disable(*this);
        tap({700, 500});
        EXPECT_TRUE(take().empty());
        over->interactable = true;
        // The group exists only once the second case has added it; in the first case the lookup
        // gives null.
        if (UiGroup* g = root->getComponent<UiGroup>())
            g->interactable = true;
        tap({700, 500});
        EXPECT_EQ(take(), Log{"click Over"});
    }
}

TEST_F(RoutingTest, PlainGraphicsBlockUnlessTheyLetPressesThrough) {
    tap({500, 1300}); // the panel
    EXPECT_TRUE(take().empty());
    root->findChild("Panel")->getComponent<Image>()->raycastTarget = false;
    tap({500, 1300});
    EXPECT_EQ(take(), (Log{"down 500,1300", "up 500,1300"}));
    Object* group = stretched("PassThrough", root);
    // The flag on the group covers what hangs below it, so Over's image and button both let the
    // press through although their own flags are unchanged.
    group->addComponent<UiGroup>()->blocksInput = false;
    over->object().node().setParent(&group->node(), false);
    tap({700, 500}); // through the group's button to the one beneath
    EXPECT_EQ(take(), Log{"click Under"});
}

TEST_F(RoutingTest, FullScreenBlockerStopsAllInput) {
    // The blocker sits under everything else in the tree and still wins.
    Object* blocker = stretched("UIBlocker", root);
    blocker->node().setSiblingIndex(0);
    Image* image = blocker->addComponent<Image>();
    image->color.a = 0.0f;
    image->blocksAll = true;
    tap({700, 500});
    tap({100, 1000});
    EXPECT_TRUE(take().empty());
    blocker->setActive(false);
    tap({700, 500});
    EXPECT_EQ(take(), Log{"click Over"});
}

TEST_F(RoutingTest, BlockerShownMidPressCancelsTheClick) {
    Object* blocker = stretched("UIBlocker", root);
    blocker->addComponent<Image>()->blocksAll = true;
    blocker->setActive(false);
    press({380, 500});
    // The press must be handled before the blocker appears. Without this frame both events would
    // meet the blocker, and the cancelling of a click under way would go untested.
    frame();
    blocker->setActive(true);
    release({380, 500});
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(RoutingTest, ClickHandlerMayChangeTheInterface) {
    // The handler hides its own button and shows the one beneath it.
    over->onClick = [this] {
        log.push_back("click Over");
        over->object().setActive(false);
    };
    // All four events wait for the one frame below, so the second press has to be tested against
    // the interface as the first click left it: Over is hidden and Under takes it.
    press({700, 500});
    release({700, 500});
    press({700, 500});
    release({700, 500});
    frame();
    EXPECT_EQ(take(), (Log{"click Over", "click Under"}));
}

// Every click with a handler taps, after the handler: a handler that
// switches the sound on is heard, one that switches it off is not.
TEST_F(RoutingTest, ClicksWithAHandlerSoundATapAfterIt) {
    AudioService audio;
    engine.services().audio = &audio;
    Button* pedal = button("Pedal", {540, 900}, {200, 200});
    pedal->onClick = nullptr;
    struct Case {
        const char* what;
        std::function<void(RoutingTest&)> act;
        size_t taps;
    };
    const Case cases[] = {
        {"click",
         [](RoutingTest& t) {
             t.tap({700, 500});
         },
         1},
        {"released off the button",
         [](RoutingTest& t) {
             t.press({700, 500});
             t.release({700, 900});
             t.frame();
         },
         0},
        {"no handler",
         [](RoutingTest& t) {
             t.tap({540, 900});
         },
         0},
        {"tap sound off",
         [](RoutingTest& t) {
             t.over->tapSound = false;
             t.tap({700, 500});
             t.over->tapSound = true;
         },
         0},
        {"not interactable",
         [](RoutingTest& t) {
             t.over->interactable = false;
             t.tap({700, 500});
             t.over->interactable = true;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio.clearRecords();
        c.act(*this);
        // Builds a list of c.taps copies of the sound's name: empty for 0, one entry for 1. The
        // comparison therefore catches both extra and missing sounds.
        EXPECT_EQ(audio.played(), std::vector<std::string>(c.taps, sounds::kTap));
    }

    // Each click on Over flips the sound. The first turns it off before the tap would play, the
    // one on Under stays silent, and the last turns it on in time for its own tap.
    over->onClick = [&audio] { audio.setEnabled(!audio.enabled()); };
    audio.clearRecords();
    tap({700, 500}); // off
    EXPECT_TRUE(audio.played().empty());
    tap({380, 500});
    EXPECT_TRUE(audio.played().empty());
    tap({700, 500}); // on again
    EXPECT_EQ(audio.played(), std::vector<std::string>{sounds::kTap});
    // The service is a local and dies before the fixture's engine, so the engine must not keep its
    // address.
    engine.services().audio = nullptr;
}

TEST_F(RoutingTest, SliderFollowsTheDragAndReportsChanges) {
    // Pivot x 0 puts the left edge at 100, so the bar spans x 100 to 900 and one unit of the range
    // is 80 pixels wide.
    Object* bar = box("Bar", root, {0, 0}, {100, 1700}, {800, 60}, {0, 0.5f});
    bar->addComponent<Image>();
    Slider* slider = bar->addComponent<Slider>();
    slider->setRange(0, 10);
    slider->setWholeNumbers(true);
    std::vector<float> seen;
    // Keeps the slider at 1 or more, as the heart shop does.
    slider->onValueChanged = [&](float v) {
        // Recorded before the correction, because setValue calls this handler again from inside: 0
        // is logged first, then 1. The nested call gets 1 and goes no further.
        seen.push_back(v);
        if (v < 1)
            slider->setValue(1);
    };
    slider->setValue(5);
    // (500 - 100) / 800 of 10 is 5, the value already set, so nothing is reported. At x 1000 the
    // value is held to 10; at 150 it comes to 0.625, which rounds to 1.
    press({500, 1700}); // half way
    drag({1000, 1690}); // past the end
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    drag({90, 1700});     // past the start: the handler lifts it to 1
    release({150, 1700}); // still rounds to 1: no change
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{5, 10, 0, 1}));
    EXPECT_TRUE(take().empty());
}
