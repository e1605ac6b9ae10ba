// Scrolling the real road map by drags, its limits and second fingers, and
// taps on level points and the offer, pressed straight into the scroller.

#include "RoadMapFixture.h"

#include "platform/ui/Image.h"

namespace tv::test {

namespace {

// The target is the point a drag moves directly, and the rig is what glides after it frame by
// frame. The tests read the two separately because a drag shows in targetZ before any frame has
// run.
class MapMooverTest : public RoadMapFixture {
protected:
    float targetZ() const { return moover->CameraMovePoint->node().position().z; }
    float rigZ() const { return moover->CameraFollower->node().position().z; }
    // Places the rig without reopening the map. SetMooverPosition has to come after the new
    // position is set: the limits test expects its drags to count from that z.
    void putRigAt(float z) {
        moover->CameraFollower->node().setPosition({0.0f, 0.0f, z});
        moover->SetMooverPosition();
    }
};

// The expected shift is the finger's share of the screen height, times 10 units, times height over
// width cut to a whole number. On 1080 x 1920 that is 960 / 1920 * 10 * 1 = 5; on 1000 x 2999 it
// is 0.32 * 10 * 2, about 6.4. In landscape the ratio cuts to 0, so nothing moves.
TEST_F(MapMooverTest, ADragMovesTheTargetByTheScreenShareTimesTheWholeNumberAspect) {
    struct Case {
        glm::ivec2 screen;
        float moved;
    };
    // The finger goes 960 pixels up the screen each time.
    const Case cases[] = {
        {{1080, 1920}, -5.0f},                     // aspect 1
        {{540, 960}, -10.0f},                      // aspect 1
        {{1080, 2340}, -960.0f / 2340.0f * 20.0f}, // aspect 2, not 2.17
        {{1000, 2999}, -960.0f / 2999.0f * 20.0f}, // 2.999 counts as 2
        {{1920, 1080}, 0.0f},                      // a landscape window does not scroll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        // A new world for each case, so no scroll or anchor carries over. The start must lie more
        // than 10 units from both limits, or the largest shift would be refused.
        SetUp();
        store.setInt("Lvl", 20);
        openMap();
        engine.input().setScreenSize(c.screen);
        const float from = rigZ();
        press({100.0f, 1000.0f});
        drag({100.0f, 40.0f});
        EXPECT_NEAR(targetZ(), from + c.moved, 1e-3f);
        // Moving the finger down instead scrolls the other way.
        drag({100.0f, 1960.0f});
        // The shift counts from the press at y = 1000, not from the last finger position: 1960 is
        // 960 below the press, so the result mirrors the first drag around the starting z.
        EXPECT_NEAR(targetZ(), from - c.moved, 1e-3f);
        release({100.0f, 1960.0f});
    }
}

// Both limits are exclusive, and a refused drag leaves the target where it was. 480 pixels are 5
// units, so 75 would land on exactly 70 and stays at 75, while 470 pixels are 4.896 units and land
// on 70.104.
TEST_F(MapMooverTest, TheTargetStaysStrictlyInsideItsLimitsAndADragPastThemReanchors) {
    struct Case {
        float start;
        float fingerDown; // pixels down the 540 x 960 screen: 96 per unit
        float lands;
    };
    openMap();
    // The far limit is the road's end.
    const float end = moover->MaxZ;
    const Case cases[] = {
        {75.0f, -480.0f, 75.0f},          // to exactly 70: refused
        {75.0f, -470.0f, 70.104f},        // just inside
        {end - 5.0f, 480.0f, end - 5.0f}, // to exactly the end: refused
        {end - 5.0f, 470.0f, end - 0.104f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.fingerDown / 96.0f);
        putRigAt(c.start);
        press({270.0f, 480.0f});
        drag({270.0f, 480.0f + c.fingerDown});
        EXPECT_NEAR(targetZ(), c.lands, 1e-3f);
        // Back by one unit from where the finger is: the map answers at once, no dead stretch.
        const float back = c.fingerDown > 0.0f ? -96.0f : 96.0f;
        // This tells a moved anchor from an old one. After the refused drag from 75, one unit back
        // must give 76; still counted from the press, the finger would be 384 pixels up and the
        // target would land on 71.
        drag({270.0f, 480.0f + c.fingerDown + back});
        EXPECT_NEAR(targetZ(), c.lands + (back > 0.0f ? 1.0f : -1.0f), 1e-3f);
        release({270.0f, 480.0f + c.fingerDown + back});
    }
}

TEST_F(MapMooverTest, ASecondFingerNeitherTapsNorMovesTheAnchorAndTheCountNeverGoesBelowZero) {
    store.setInt("Lvl", 2);
    openMap();
    const glm::vec2 grass{30.0f, 500.0f};
    // The first finger goes down away from the level points, so a tap found later could come only
    // from the second finger.
    press(grass);
    const glm::vec3 anchor = moover->StartFingerPoint;
    press(onScreen(point(1).object()));
    EXPECT_EQ(moover->TapCount, 2);
    EXPECT_EQ(moover->StartFingerPoint, anchor);
    EXPECT_FALSE(moover->rm_LevelPoint) << "a second finger starts no tap";
    const float before = targetZ();
    drag({30.0f, 100.0f});
    EXPECT_EQ(targetZ(), before) << "two fingers down: no scrolling";
    // Three releases answer two presses, so the extra one would take an unguarded count to -1.
    for (int up = 0; up < 3; ++up)
        release(onScreen(point(1).object()));
    EXPECT_EQ(moover->TapCount, 0);
    EXPECT_FALSE(cardShown());
}

TEST_F(MapMooverTest, ATapActsOnlyWhenPressAndReleaseHitTheSameUnlockedPointWithoutADrag) {
    struct Case {
        const char* what;
        int pressed;
        int released;
        // At 96 pixels a unit, 60 pixels are 0.625 of a unit and 150 are about 1.56. The finger
        // returns to its start before the release, so the tap is judged by how far it strayed, not
        // by where it ended.
        float wobble; // pixels dragged away and back before the release
        bool opens;
    };
    const Case cases[] = {
        {"press and release on one point", 2, 2, 0.0f, true},
        {"a small wobble stays a tap", 2, 2, 60.0f, true},
        {"a drag of more than a unit is no tap", 2, 2, 150.0f, false},
        {"released on another point", 2, 3, 0.0f, false},
        {"the point to play next", 3, 3, 0.0f, true},
        {"a locked point", 4, 4, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // With 3 stored, points 2 and 3 open a card and point 4 is locked.
        store.setInt("Lvl", 3);
        openMap();
        const glm::vec2 at = onScreen(point(static_cast<size_t>(c.pressed)).object());
        const glm::vec2 to = onScreen(point(static_cast<size_t>(c.released)).object());
        ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < 540 && at.y < 960) << "point off the screen";
        press(at);
        if (c.wobble > 0.0f) {
            drag(at + glm::vec2(0.0f, c.wobble));
            drag(at);
        }
        release(to);
        EXPECT_EQ(cardShown(), c.opens);
        if (c.opens) {
            EXPECT_EQ(ui->ChooseLevelIndex, c.pressed);
            EXPECT_EQ(pulses("Medium"), 1);
        }
        EXPECT_EQ(pulses("Failure"), c.pressed == 4 ? 1 : 0) << "only a locked point refuses";
        EXPECT_FALSE(moover->rm_LevelPoint) << "the tap is over";
    }
}

// The same moves with control on would scroll the target by about four units, 400 / 96.
TEST_F(MapMooverTest, AMapOutOfControlIgnoresEveryPointerEvent) {
    openMap();
    moover->SetControl(false);
    const glm::vec2 at = onScreen(point(0).object());
    const float before = targetZ();
    press(at);
    drag(at + glm::vec2(0.0f, 400.0f));
    release(at);
    EXPECT_EQ(moover->TapCount, 0);
    EXPECT_EQ(targetZ(), before);
    EXPECT_FALSE(cardShown());
}

TEST_F(MapMooverTest, TheOfferIsPressedAndReleasedAndAsksForItsVideo) {
    stars(0, 3);
    store.setInt("Lvl", 2);
    openMap();
    RoadMapOffer* offer = point(2).object().getComponentInChildren<RoadMapOffer>();
    ASSERT_NE(offer, nullptr);
    const glm::vec2 at = onScreen(offer->object());

    press(at);
    EXPECT_EQ(offer->spriteRenderer->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    release(at);
    EXPECT_EQ(offer->spriteRenderer->color, glm::vec4(1.0f));
    // No ads service here: the no-video notice, and the offer stays for a later try.
    EXPECT_TRUE(shown(ui->AdsNedostupnoPanel));
    EXPECT_TRUE(shown(offer->ParentObject));
    EXPECT_FALSE(cardShown()) << "the offer's tap opens no level card";
    EXPECT_EQ(pulses("Medium"), 1);

    // The notice is closed first so that the last check can tell whether the second release, away
    // from the offer, opened it again.
    ui->SetAdsNedostupnoPanel(false);
    press(at);
    release({30.0f, 500.0f});
    EXPECT_EQ(offer->spriteRenderer->color, glm::vec4(1.0f)) << "released elsewhere: back to its own look";
    EXPECT_FALSE(shown(ui->AdsNedostupnoPanel));
}

TEST_F(MapMooverTest, TheRigGlidesToTheTargetOrFollowsTheCar) {
    store.setInt("Lvl", 10);
    openMap();
    const float from = rigZ();
    press({270.0f, 200.0f});
    drag({270.0f, 680.0f}); // five units on
    release({270.0f, 680.0f});
    float last = from;
    // The drag has already put the target five units ahead; these frames let the rig catch up.
    // Comparing each frame with the one before catches a step back that the final position would
    // hide.
    for (int frame = 0; frame < 120; ++frame) {
        engine.runFrame(kFrame);
        EXPECT_GE(rigZ(), last) << "no overshoot, no step back";
        last = rigZ();
    }
    EXPECT_NEAR(rigZ(), from + 5.0f, 0.1f);

    // With moving switched off, one frame is enough to put the rig at exactly the car's z, with no
    // glide, while its x stays 0.
    moover->SetIsMove(false);
    runFor(kFrame);
    ASSERT_TRUE(moover->Car);
    EXPECT_EQ(rigZ(), moover->Car->node().position().z);
    EXPECT_EQ(moover->CameraFollower->node().position().x, 0.0f);
}

} // namespace

} // namespace tv::test
