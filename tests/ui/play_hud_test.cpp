// The play HUD in the real play world: check list, banners, drag hint, the
// move-undo control with its price and its counter, timer and tries labels.

#include "worlds/SpineWorldFixture.h"

#include "game_flow/GameController.h"
#include "platform/ui/Label.h"
#include "tuning/MainConfig.h"
#include "ui/UiController.h"

namespace tv::test {

namespace {

// Exercises the play interface by calling its controller directly and reading scene objects,
// labels, stored values and haptic records back. play() has to come first: it fills the controller
// pointers that price() and shownPriceVariant() use. Saved values go into the store before play(),
// while Profile fields are changed after it. Delayed effects advance through runFor(), in steps of
// a sixtieth of a second, so checks made straight after a call see its immediate result.
constexpr double kFrame = 1.0 / 60.0;

class PlayHudTest : public SpineWorldFixture {
protected:
    // The level is stored before the world starts so that loading picks it up. The controllers are
    // looked up again on each call because they belong to the world just started.
    void play(int32_t level = 0) {
        store.setInt("Lvl", level);
        start(worldNumber(WorldIndex::Play));
        runFor(1.0);
        game = &find<GameController>();
        ui = &find<UiController>();
    }

    void runFor(double seconds) {
        const double until = engine.time() + seconds;
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // add a frame. A span that is no whole number of frames is rounded up.
        while (engine.time() < until - 1e-9)
            engine.runFrame(kFrame);
    }

    // Undo pricing as the tuning would give it, then play mode entered afresh.
    void price(int32_t cost, int32_t freeUndos) {
        // Both values must be in place before Initialization, which sets up the price display from
        // them.
        ui->mainConfig->OtmenaHodaCost = cost;
        ui->mainConfig->OtmenaHodaFreeCounter = freeUndos;
        ui->Initialization(GameController::Mode::Playmode);
    }

    // Needs the parents active as well, unlike the activeSelf() checks, which look at the object's
    // own switch. A null reference counts as not shown.
    bool shown(const Ref<Object>& object) { return object && object->activeInHierarchy(); }

    // Gives -1 when no price is active, which is the expected answer while free undos remain. A
    // second active variant fails the check but does not stop the search.
    int shownPriceVariant() {
        int shownVariant = -1;
        for (size_t v = 0; v < ui->OtmenaCostTextObject.size(); ++v)
            if (ui->OtmenaCostTextObject[v]->activeSelf()) {
                EXPECT_EQ(shownVariant, -1) << "two price variants at once";
                shownVariant = static_cast<int>(v);
            }
        return shownVariant;
    }

    // Not owned, and null until play() has run.
    GameController* game = nullptr;
    UiController* ui = nullptr;
};

TEST_F(PlayHudTest, CheckListShowsOneSlotPerCarAndClearsOnTheNextLevelStart) {
    play(0);
    ASSERT_NE(ui->CheckLists, nullptr);
    Node& lists = ui->CheckLists->node();
    ASSERT_GE(lists.childCount(), 3);
    // MoveCountMax serves as the index of the last move, not as a count: 0 selects list 0, which
    // has one slot.
    EXPECT_EQ(ui->MoveCountMax, 0);
    for (int k = 0; k < lists.childCount(); ++k) {
        EXPECT_EQ(lists.child(k)->childCount(), k + 1);
        EXPECT_EQ(lists.child(k)->object().activeSelf(), k == 0) << k;
    }
    ui->SucsesfullParking(0);
    Object& tick = lists.child(0)->child(0)->child(0)->object();
    EXPECT_TRUE(tick.activeInHierarchy());
    ui->SetCheckList(2);
    // List 0 is hidden by now, so activeInHierarchy() would be false even for a tick left on;
    // activeSelf() proves that the tick itself was cleared.
    EXPECT_FALSE(tick.activeSelf());
    EXPECT_TRUE(lists.child(2)->object().activeSelf());
    // Marks and lists that do not exist are ignored.
    for (int32_t move : {-1, 3, 100}) {
        ui->SucsesfullParking(move);
        ui->CrashCar(move);
    }
    ui->SetCheckList(-1);
    ui->SetCheckList(99);
    // A list index out of range still switches off the list that was showing, leaving none active.
    for (int k = 0; k < lists.childCount(); ++k)
        EXPECT_FALSE(lists.child(k)->object().activeSelf());
}

TEST_F(PlayHudTest, FadeInRefreshesTheHeaderReplaysTheListAndHidesTheBanners) {
    play(4);
    ui->CrashCar(0);
    ui->FailParking(0);
    // The banners must be up at this point, or finding them hidden after the fade would prove
    // nothing.
    ASSERT_TRUE(shown(ui->FailTxtObject));
    ASSERT_TRUE(shown(ui->OopsTxtObject));
    Profile::Lvl = 6;
    ui->SetBlackOutOff();
    EXPECT_EQ(ui->LevelTxt->text(), "LEVEL 7");
    EXPECT_FALSE(ui->OopsTxtObject->activeSelf());
    EXPECT_FALSE(ui->FailTxtObject->activeSelf());
    EXPECT_FALSE(ui->CheckLists->activeSelf());
    // The list returns after 0.75 seconds, or 45 frames: it is still off at frame 44 and on by
    // frame 46.
    runFor(0.75 - kFrame);
    EXPECT_FALSE(ui->CheckLists->activeSelf());
    runFor(2 * kFrame);
    EXPECT_TRUE(ui->CheckLists->activeSelf());
}

TEST_F(PlayHudTest, DragHintOnlyOnTheFirstLevel) {
    for (int32_t level : {0, 1}) {
        SCOPED_TRACE(level);
        // A fresh world is needed per level, so the loop runs the fixture's own set-up and
        // tear-down inside the pair GoogleTest already runs around the body. Both have to bear
        // being repeated.
        SetUp();
        play(level);
        ui->DisabledMoveToControl();
        ui->SetMoveToControl();
        EXPECT_EQ(ui->MoveToControl->activeSelf(), level == 0);
        ui->DisabledMoveToControl();
        EXPECT_FALSE(ui->MoveToControl->activeSelf());
        TearDown();
    }
}

TEST_F(PlayHudTest, PriceVariantFollowsTheLengthOfThePrice) {
    struct Case {
        int32_t cost;
        int variant;
    };
    play(0);
    // Two to five digits pick variants 0 to 3. Six digits have no variant of their own and fall
    // back to 0.
    for (const Case& c : {Case{25, 0}, Case{250, 1}, Case{1500, 2}, Case{15000, 3}, Case{150000, 0}}) {
        SCOPED_TRACE(c.cost);
        price(c.cost, 0);
        EXPECT_EQ(ui->OtmenaCostTxt[0]->text(), std::to_string(c.cost));
        EXPECT_EQ(shownPriceVariant(), c.variant);
        EXPECT_FALSE(ui->OtmenaFreeTextObject->activeSelf());
    }
    price(50, 3);
    EXPECT_EQ(shownPriceVariant(), -1);
    EXPECT_TRUE(ui->OtmenaFreeTextObject->activeSelf());
}

TEST_F(PlayHudTest, FreeUndosFirstThenEachCostsThePrice) {
    play(0);
    price(50, 2);
    Profile::Money = 120;
    // The counter includes free undos, so it rises on all three. Money stays at 120 for the two
    // free ones, then drops to 120 - 50 = 70.
    const int32_t stored[] = {1, 2, 3};
    const int32_t money[] = {120, 120, 70};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ui->RewaindLastHod();
        EXPECT_EQ(Profile::Money, money[i]);
        // The default of -1 tells a missing key apart from a stored count.
        EXPECT_EQ(store.getInt("MoveCancelCounter", -1), stored[i]);
        EXPECT_TRUE(game->isRewaind);
        EXPECT_EQ(haptics.pulses().back(), "Medium");
        // The rebuild behind the fade leaves the price display as it was.
        runFor(0.6);
        EXPECT_FALSE(game->Lose);
    }
    EXPECT_TRUE(ui->OtmenaFreeTextObject->activeSelf());
    EXPECT_EQ(ui->MoneyText->text(), Profile::CostToString(70));
}

TEST_F(PlayHudTest, ChargedUndoNeedsTheMoneyAndExactlyEnoughIsEnough) {
    play(0);
    price(50, 0);
    Profile::Money = 49;
    ui->RewaindLastHod();
    EXPECT_EQ(Profile::Money, 49);
    // A refused undo leaves no trace: no key is written, the counter stays at 0 and no fade
    // begins.
    EXPECT_FALSE(store.hasKey("MoveCancelCounter"));
    EXPECT_EQ(ui->CancelMoveCounter, 0);
    EXPECT_FALSE(shown(ui->BlackoutOn));
    EXPECT_EQ(haptics.pulses().back(), "Failure");
    EXPECT_EQ(ui->MoneyText->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // The red is set within the call itself and gives way to white after 0.2 seconds; the extra
    // frame carries the clock past that moment.
    runFor(0.2 + kFrame);
    EXPECT_EQ(ui->MoneyText->color, glm::vec4(1.0f));

    Profile::Money = 50;
    ui->RewaindLastHod();
    EXPECT_EQ(Profile::Money, 0);
    EXPECT_EQ(store.getInt("MoveCancelCounter", -1), 1);
    EXPECT_TRUE(shown(ui->BlackoutOn));
}

TEST_F(PlayHudTest, UndoControlShowsWhetherTheChargedUndoIsAffordable) {
    struct Case {
        int32_t freeUndos;
        int32_t money;
        bool affordableLook;
    };
    play(0);
    // With a price of 50, 49 is one short and 50 just enough. Free undos make the control look
    // affordable even with no money.
    for (const Case& c : {Case{0, 49, false}, Case{0, 50, true}, Case{5, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.freeUndos) + " free, money " + std::to_string(c.money));
        price(50, c.freeUndos);
        // Starting from the affordable sprite means the first case must really change it, and no
        // pass inherits the look of the one before.
        ui->OtmenaHodaImage->sprite = ui->OtmenaHodaDostupno;
        Profile::Money = c.money;
        ui->SetOtmenaHodaButton(true);
        EXPECT_TRUE(ui->OtmenaHodaButton->activeSelf());
        EXPECT_EQ(ui->OtmenaHodaImage->sprite.color,
                  (c.affordableLook ? ui->OtmenaHodaDostupno : ui->OtmenaHodaNeDostupno).color);
        ui->SetOtmenaHodaButton(false);
        EXPECT_FALSE(ui->OtmenaHodaButton->activeSelf());
    }
}

TEST_F(PlayHudTest, UndoTutorialOnlyOnceTheFirstLevelIsWonAndNoUndoWasUsed) {
    struct Case {
        bool buttonShown;
        int32_t firstLevelScore;
        bool undoStored;
        bool tutorial;
    };
    // The last three cases each change one condition of the first, so each condition alone is
    // shown to hold the tutorial back.
    for (const Case& c : {Case{true, 3, false, true}, Case{false, 3, false, false},
                          Case{true, 0, false, false}, Case{true, 3, true, false}}) {
        SCOPED_TRACE(std::to_string(c.buttonShown) + std::to_string(c.firstLevelScore) +
                     std::to_string(c.undoStored));
        SetUp();
        if (c.firstLevelScore > 0)
            store.setInt("LevelProgressScore0", c.firstLevelScore);
        // The stored value is 0 on purpose: the presence of the key marks an undo as used, not its
        // number.
        if (c.undoStored)
            store.setInt("MoveCancelCounter", 0);
        play(0);
        // The drag hint is put up first, so the checks can show that the tutorial takes it down
        // and that it stays otherwise.
        ui->SetMoveToControl();
        ui->SetOtmenaHodaButton(c.buttonShown);
        ui->CheckTutorialForOtmenaHoda();
        EXPECT_EQ(ui->TutorialRewaindButton->activeSelf(), c.tutorial);
        EXPECT_EQ(ui->MoveToControl->activeSelf(), !c.tutorial);
        TearDown();
    }
}

TEST_F(PlayHudTest, TimerAndTriesLabels) {
    struct Case {
        int32_t time;
        const char* text;
        bool red;
    };
    play(0);
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    // Red begins at 5 seconds, with 6 still plain. Going from 5 to 600 shows the colour being
    // restored, and a negative time reads as zero.
    for (const Case& c : {Case{65, "01:05", false}, Case{6, "00:06", false}, Case{5, "00:05", true},
                          Case{600, "10:00", false}, Case{-3, "00:00", true}}) {
        ui->SetTimerTxt(c.time);
        EXPECT_EQ(ui->playmode_TimerTxt->text(), c.text);
        EXPECT_EQ(ui->playmode_TimerTxt->color == red, c.red) << c.time;
    }
    // Supplies the number after the slash: 2 tries read "2 / 3" in the plain colour, and 0 read "0
    // / 3" in red.
    ui->MaxCarCount = 3;
    for (int32_t tries : {2, 0}) {
        ui->SetTryCountText(tries);
        for (const Ref<Label>& label : ui->playmode_CarsParkingTxt) {
            EXPECT_EQ(label->text(), std::to_string(tries) + " / 3");
            EXPECT_EQ(label->color == red, tries == 0);
        }
    }
}

} // namespace

} // namespace tv::test
