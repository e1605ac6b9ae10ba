// How a move and a level end, driven through the game flow's own operations
// in the real play world: parking confirmation, win, the two crashes and the
// crash outcome, with game time read from the engine.

#include "worlds/SpineWorldFixture.h"

#include "game_flow/GameController.h"
#include "game_flow/ReloadingController.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelController.h"
#include "platform/ui/Label.h"
#include "tuning/MainConfig.h"
#include "ui/UiController.h"

#include <cmath>
#include <ranges>

namespace tv::test {

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Starts the play world for a test and reads back what the game flow did to the marks, menus,
// profile and analytics. The table-driven tests call SetUp and TearDown round each row, so that
// play() starts the world anew for each set of values.
class OutcomeTest : public SpineWorldFixture {
protected:
    // The play world on a stored level, settled past its start-up fade.
    void play(int32_t level = 0, int32_t hearts = 5) {
        // Level and hearts are stored before the world starts, so that it comes up with them.
        store.setInt("Lvl", level);
        store.setInt("Hearts", hearts);
        start(worldNumber(WorldIndex::Play));
        runFor(1.0);
        game = &find<GameController>();
        ui = &find<UiController>();
        // Taken after the start-up, so that failReasons() leaves out events from earlier rows.
        eventsBefore = analytics.events().size();
    }

    // Whole frames, counted rather than compared against a summed clock, so
    // that rounding in the game time never adds a frame.
    void runFor(double seconds) {
        // Rounds to the nearest whole frame: 0.55 s is 33 frames, and 0.5 s less one frame is 29.
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames)
            engine.runFrame(kFrame);
    }

    // Needs play() first, since game is null until then. Looked up at each call, so it follows
    // whichever controller the builder holds after a rebuild.
    LevelController& level() { return *game->levelbult()->levelController(); }

    // The mark of one slot in the active check list: 0 tick, 1 cross.
    bool markShown(int32_t slot, int mark) {
        // The check lists are children indexed by the number of moves in the level. activeSelf
        // reads the mark's own switch, whether or not the list around it is visible.
        Node* list = ui->CheckLists->node().child(ui->MoveCountMax);
        return list->child(slot)->child(mark)->object().activeSelf();
    }

    // An empty reference counts as not shown, and so does an active object under an inactive
    // parent.
    bool shown(const Ref<Object>& object) { return object && object->activeInHierarchy(); }

    std::vector<std::string> failReasons() {
        std::vector<std::string> reasons;
        for (const auto& e : analytics.events() | std::views::drop(eventsBefore))
            if (e["event"] == "level_failed")
                reasons.push_back(e["reason"]);
        return reasons;
    }

    GameController* game = nullptr;
    UiController* ui = nullptr;
    // The recorder outlives the case tables' restarts.
    size_t eventsBefore = 0;
};

// The win has two stages: half a second after Wincheck the result is settled and the profile
// updated, and later the WinIE routine opens the screen. Each moment is bracketed by a check one
// frame before it and another one frame after.
TEST_F(OutcomeTest, WinScreenOpensOneOrOneAndAHalfSecondsAfterTheLastCarsWincheck) {
    using Settings = LevelController::SettingsType;
    struct Case {
        Settings bonus;
        double screenAfter;
    };
    for (const Case& c :
         {Case{Settings::Usual, 1.0}, Case{Settings::Energy, 1.5}, Case{Settings::Gas, 1.5}}) {
        SCOPED_TRACE(static_cast<int>(c.bonus));
        SetUp();
        play();
        // One entry per player path, all set alike, so the bonus under test applies whichever car
        // is the last to park.
        level().SettingsTypes.assign(level().PlayerPaths.size(), c.bonus);
        const double wincheck = engine.time();
        game->Wincheck();
        EXPECT_EQ(game->MoveCount, 1);
        EXPECT_TRUE(markShown(0, 0));
        EXPECT_EQ(haptics.pulses().back(), "Success");
        // 29 frames pass without a win; two more make 31, one past the half second.
        runFor(0.5 - kFrame);
        EXPECT_FALSE(game->WinBool);
        runFor(2 * kFrame);
        ASSERT_TRUE(game->WinBool);
        EXPECT_EQ(Profile::Lvl, 1);
        EXPECT_EQ(Profile::LvlInter, 1);
        EXPECT_EQ(Profile::LvlReward, 1);
        EXPECT_TRUE(Profile::IsNewLevel);
        EXPECT_TRUE(game->TaskComplete);
        EXPECT_TRUE(shown(ui->UIBlocker));
        EXPECT_EQ(analytics.events().back()["event"], "level_completed");
        // Measured from the Wincheck call, not from the win. With 31 frames gone, the 1.0 s screen
        // leaves 60 - 1 - 31 = 28 frames to run, and the 1.5 s one leaves 58.
        runFor(wincheck + c.screenAfter - kFrame - engine.time());
        EXPECT_TRUE(game->isRoutineRunning("WinIE"));
        EXPECT_FALSE(shown(ui->WinMenu));
        runFor(2 * kFrame);
        EXPECT_FALSE(game->isRoutineRunning("WinIE"));
        EXPECT_TRUE(shown(ui->WinMenu));
        TearDown();
    }
}

TEST_F(OutcomeTest, EachCarIsConfirmedOnceAndTheNextBecomesCurrent) {
    // A level of three cars from one queue.
    int32_t queue = 0;
    const CatalogueRead read = readCatalogue(TARVELLO_SOURCE_DATA_DIR);
    ASSERT_TRUE(read.catalogue);
    // The stored level number is a position in the catalogue, so the file is looked up by name. If
    // it were not found, queue would stay 0 and the count of three paths below would guard the
    // test.
    for (size_t i = 0; i < read.catalogue->levelFiles.size(); ++i)
        if (read.catalogue->levelFiles[i].filename() == "level_009.json")
            queue = static_cast<int32_t>(i);
    play(queue);
    ASSERT_EQ(level().PlayerPaths.size(), 3u);
    // Switched off first, so that finding it on later shows the confirmation did it.
    ui->OtmenaHodaButton->setActive(false);
    game->Wincheck();
    // A second call while the first confirmation is pending must not count another move.
    game->Wincheck();
    EXPECT_EQ(game->MoveCount, 1);
    runFor(0.55);
    EXPECT_FALSE(game->WinBool);
    // The flag has dropped again, which lets the next car be confirmed, while the stored level
    // stays put until the last car is in.
    EXPECT_FALSE(game->WinCheck);
    EXPECT_EQ(Profile::Lvl, queue);
    // With a parked car behind the player, the undo control comes up.
    EXPECT_TRUE(shown(ui->OtmenaHodaButton));
    game->Wincheck();
    runFor(0.55);
    game->Wincheck();
    runFor(0.55);
    EXPECT_EQ(game->MoveCount, 3);
    EXPECT_TRUE(game->WinBool);
    for (int32_t slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(markShown(slot, 0)) << slot;
}

TEST_F(OutcomeTest, CrashesMarkTheMoveTakeAHeartAndReportTheirReason) {
    struct Case {
        bool dynamic;
        int32_t hearts;
        const char* reason;
    };
    for (const Case& c :
         {Case{true, 3, "Oops"}, Case{false, 3, "Fail"}, Case{true, 0, "Oops"}, Case{false, 0, "Fail"}}) {
        SCOPED_TRACE(c.reason + std::string(" hearts ") + std::to_string(c.hearts));
        SetUp();
        play(0, c.hearts);
        // DinamycLose reports "Oops" and StaticLose reports "Fail"; each shows its own text and
        // leaves the other hidden.
        c.dynamic ? game->DinamycLose() : game->StaticLose();
        EXPECT_TRUE(game->Lose);
        EXPECT_TRUE(markShown(0, 1));
        EXPECT_FALSE(markShown(0, 0));
        EXPECT_EQ(shown(ui->OopsTxtObject), c.dynamic);
        EXPECT_EQ(shown(ui->FailTxtObject), !c.dynamic);
        // With no hearts left the count stays at 0 and does not go negative.
        EXPECT_EQ(Profile::Hearts, c.hearts > 0 ? c.hearts - 1 : 0);
        EXPECT_EQ(failReasons(), std::vector<std::string>{c.reason});
        // Sliding on past the parking share after the crash confirms nothing.
        game->Wincheck();
        // Two seconds outlast both the half-second confirmation and the latest win screen at 1.5
        // s.
        runFor(2.0);
        EXPECT_EQ(game->MoveCount, 0);
        EXPECT_FALSE(game->WinBool);
        EXPECT_EQ(Profile::Lvl, 0);
        TearDown();
    }
}

// The crash takes its heart at once, and LoseVoid decides after the delay what follows. Starting
// with 3 hearts leaves 2 and the level is rebuilt; starting with 1 leaves none and the player is
// sent to the road map.
TEST_F(OutcomeTest, CrashOutcomeFollowsTheSlowedCarAfterItsDelay) {
    struct Case {
        bool dynamic;
        float delay;
        int32_t hearts;
    };
    for (const Case& c :
         {Case{true, 0.8f, 3}, Case{false, 1.0f, 3}, Case{true, 0.8f, 1}, Case{false, 1.0f, 1}}) {
        SCOPED_TRACE(std::to_string(c.delay) + " hearts " + std::to_string(c.hearts));
        SetUp();
        play(0, c.hearts);
        c.dynamic ? game->DinamycLose() : game->StaticLose();
        game->LoseVoid(c.delay);
        // For 0.8 s this is 47 frames with neither blackout up; two more make 49, one past the
        // delay.
        runFor(c.delay - kFrame);
        EXPECT_FALSE(shown(ui->BlackoutOn));
        EXPECT_FALSE(shown(ui->BlacoutOnSceneManager));
        runFor(2 * kFrame);
        if (c.hearts > 1) {
            ASSERT_TRUE(shown(ui->BlackoutOn));
            // The fade ends in the rebuild and the fade-in: a fresh attempt.
            runFor(0.5);
            EXPECT_FALSE(shown(ui->BlackoutOn));
            EXPECT_TRUE(shown(ui->BlackoutOff));
            EXPECT_FALSE(game->Lose);
            EXPECT_FALSE(markShown(0, 1));
            EXPECT_FALSE(shown(ui->FailTxtObject));
            EXPECT_FALSE(shown(ui->OopsTxtObject));
            EXPECT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::Play));
            EXPECT_FALSE(Profile::HeartsOut);
        } else {
            ASSERT_TRUE(shown(ui->BlacoutOnSceneManager));
            EXPECT_TRUE(Profile::HeartsOut);
            runFor(0.5);
            EXPECT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::RoadMap));
        }
        TearDown();
    }
}

TEST_F(OutcomeTest, AStartedWinIsNotUndoneByALateCrash) {
    play(0, 3);
    game->Wincheck();
    runFor(0.55);
    ASSERT_TRUE(game->WinBool);
    // WinBool is already set here, so both crashes and the delayed outcome must change nothing: no
    // mark, no lost heart, no report and no reload.
    game->StaticLose();
    game->DinamycLose();
    game->LoseVoid(1.0f);
    EXPECT_FALSE(game->Lose);
    EXPECT_FALSE(game->isRoutineRunning("ReloadIE"));
    EXPECT_FALSE(markShown(0, 1));
    EXPECT_EQ(Profile::Hearts, 3);
    EXPECT_TRUE(failReasons().empty());
    // Together with the 0.55 s above this passes 2 s, beyond the latest opening of the win screen.
    runFor(1.5);
    EXPECT_TRUE(shown(ui->WinMenu));
    EXPECT_FALSE(shown(ui->BlackoutOn));
    EXPECT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::Play));
}

TEST_F(OutcomeTest, AWinWhileLeavingIsIgnored) {
    play(0);
    // Set before Wincheck, so the confirmation is turned away from the start and no progress is
    // stored.
    ui->leaving = true;
    game->Wincheck();
    runFor(1.5);
    EXPECT_FALSE(game->WinBool);
    EXPECT_EQ(Profile::Lvl, 0);
    EXPECT_EQ(Profile::LvlReward, 0);
    EXPECT_FALSE(Profile::IsNewLevel);
    EXPECT_FALSE(shown(ui->WinMenu));
}

TEST_F(OutcomeTest, TimeTaskScoresTwoWithinTheBeatTimeAndOneAbove) {
    // play() leaves the attempt one second old; the confirmation adds half a second.
    struct Case {
        double before;
        int32_t beatTime;
        int32_t timePlus;
        int32_t score;
        bool taskTime;
    };
    // Fractions of a second are dropped and the limit is inclusive: 1.0 + 2.9 + 0.5 = 4.4 s counts
    // as 4, which meets a beat time of 4 but misses 3. Likewise 10.1 s counts as 10 and meets 10.
    for (const Case& c : {Case{0.0, 8, 1, 2, true}, Case{2.9, 4, 4, 2, true}, Case{2.9, 3, 4, 1, false},
                          Case{0.0, 0, 1, 1, false}, Case{8.6, 10, 10, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.before) + " s, beat time " + std::to_string(c.beatTime));
        SetUp();
        play(0);
        // Set after play(), because the level's controller exists only once the world has been
        // built.
        level().BeatTime = c.beatTime;
        runFor(c.before);
        game->Wincheck();
        runFor(0.55);
        EXPECT_EQ(game->TimePlus, c.timePlus);
        EXPECT_EQ(game->Score, c.score);
        EXPECT_EQ(game->TaskTime, c.taskTime);
        // The text is read 1.55 s after Wincheck, when the win screen is open even for a bonus
        // car.
        runFor(1.0);
        EXPECT_EQ(ui->TextPlayerTimeBeatTxt->text(), std::to_string(c.timePlus) + "s");
        TearDown();
    }
}

TEST_F(OutcomeTest, TimePlusCountsFromTheBuildOfTheWinningAttempt) {
    play(0);
    runFor(3.0);
    // A rebuild in place (after a crash, an undo or a retry) is a new attempt.
    game->ReloadLevel();
    runFor(2.2);
    game->Wincheck();
    runFor(0.55);
    ASSERT_TRUE(game->WinBool);
    // 2.2 s plus the half-second confirmation is 2.7 s, counted as 2. Had the clock kept running
    // from the first build, the 4 s before the reload would be in it too.
    EXPECT_EQ(game->TimePlus, 2);
}

// No frames run here, so the checks see what each call does at once. After Retry a Wincheck is
// ignored; after the last chance is granted, even following a crash, it is accepted again.
TEST_F(OutcomeTest, RetryAndLastChanceDecideWhetherTheLevelStaysFailed) {
    play(0);
    game->Retry();
    game->Wincheck();
    EXPECT_FALSE(game->WinCheck);
    game->StaticLose();
    game->RewardAddLastChance();
    EXPECT_TRUE(game->isLastChance);
    game->Wincheck();
    EXPECT_TRUE(game->WinCheck);
}

TEST_F(OutcomeTest, ReloadingRebuildsInPlaceAndLoadingGoesToTheChosenWorld) {
    play(0);
    ReloadingController& reloading = *ui->reloadingController;
    game->StaticLose();
    // This blackout leads to a rebuild in the same world: the crash is cleared, the reloading
    // object is off again and the scene index still names the play world.
    ui->SetBlackoutOn();
    runFor(0.5);
    EXPECT_FALSE(game->Lose);
    EXPECT_FALSE(reloading.object().activeSelf());
    EXPECT_TRUE(shown(ui->BlackoutOff));
    EXPECT_EQ(reloading.GetSceneIndex(), worldNumber(WorldIndex::Play));
    // The target is chosen before the overlay comes up, since that overlay's fade ends in loading
    // the world the index names.
    reloading.SetSceneIndex(worldNumber(WorldIndex::Garage));
    ui->BlacoutOnSceneManager->setActive(true);
    runFor(0.5);
    EXPECT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::Garage));
}

} // namespace

} // namespace tv::test
