// The win menu's contents in the real play world: the mock leaderboard and
// its count-down, the reward badges and the reward of going on.

#include "worlds/SpineWorldFixture.h"

#include "game_flow/GameController.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"
#include "platform/ui/Label.h"
#include "ui/UiController.h"

#include <cmath>

namespace tv::test {

namespace {

constexpr double kFrame = 1.0 / 60.0;

class WinScreenTest : public SpineWorldFixture {
protected:
    // Wins the first level (its single car parks at once) as if it were
    // level `level`.
    void win(int32_t level, int32_t lvlReward = 0) {
        engine.services().audio = &audio;
        store.setInt("LvlReward", lvlReward);
        start(worldNumber(WorldIndex::Play));
        runFor(1.0);
        game = &find<GameController>();
        ui = &find<UiController>();
        Profile::Lvl = level;
        game->Wincheck();
        // Confirmation and the win step's wait; the menu opens in this frame.
        runFor(1.0);
        ASSERT_TRUE(ui->WinMenu->activeSelf());
    }

    void runFor(double seconds) {
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames)
            engine.runFrame(kFrame);
    }

    static std::string text(const Ref<Label>& label) { return label ? label->text() : "<none>"; }

    void TearDown() override {
        SpineWorldFixture::TearDown();
        engine.services().audio = nullptr;
        audio.clearRecords();
    }

    GameController* game = nullptr;
    UiController* ui = nullptr;
    AudioService audio;
};

TEST_F(WinScreenTest, LeaderboardCountsDownSixteenPlacesFromTheFourthWin) {
    struct Case {
        int32_t won;
        int32_t placeAfter;
    };
    for (const Case& c : {Case{2, 990}, Case{3, 974}}) {
        SCOPED_TRACE(c.won);
        SetUp();
        win(c.won);
        EXPECT_EQ(text(ui->PlayerScoreCounterTxt), std::to_string(c.won + 1));
        ASSERT_EQ(ui->PlaceCountersText.size(), 5u);
        for (size_t i = 0; i < ui->PlaceCountersText.size(); ++i)
            EXPECT_EQ(text(ui->PlaceCountersText[i]),
                      std::string("#").append(std::to_string(972 + static_cast<int>(i))));
        ASSERT_GE(ui->WinCounterTexts.size(), 2u);
        EXPECT_EQ(text(ui->WinCounterTexts[0]), std::to_string(c.won + 1));
        EXPECT_EQ(text(ui->WinCounterTexts[1]), std::to_string(c.won + 1));
        EXPECT_EQ(text(ui->WinCounterTexts.back()), std::to_string(c.won));
        for (const Ref<Label>& name : ui->NamesLeaderBoard)
            EXPECT_FALSE(text(name).empty());
        const bool counting = c.placeAfter != 990;
        EXPECT_EQ(ui->isRoutineRunning("PlayerPlaceTxtIE"), counting);
        if (counting) {
            EXPECT_EQ(text(ui->PlayerPlaceTxt), "#990");
            // Half a second, then sixteen steps of 0.075 seconds: 1.7 seconds, each
            // wait ending on the first frame at or past it.
            runFor(1.6);
            EXPECT_TRUE(ui->isRoutineRunning("PlayerPlaceTxtIE"));
            EXPECT_EQ(Profile::Place, 990);
            runFor(0.4);
            EXPECT_EQ(text(ui->PlayerPlaceTxt), "#974");
        } else {
            runFor(2.0);
        }
        EXPECT_FALSE(ui->isRoutineRunning("PlayerPlaceTxtIE"));
        EXPECT_EQ(Profile::Place, c.placeAfter);
        TearDown();
    }
}

TEST_F(WinScreenTest, EveryThirdWinShowsTheTicketBadgeAndGoingOnPaysIt) {
    struct Case {
        int32_t lvlRewardBefore;
        bool ticket;
    };
    for (const Case& c : {Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(c.lvlRewardBefore);
        SetUp();
        win(0, c.lvlRewardBefore);
        EXPECT_EQ(ui->Reward3Lvl->activeSelf(), c.ticket);
        EXPECT_EQ(ui->Reward1Lvl->activeSelf(), !c.ticket);
        Profile::UnlockCarIndex = -1;
        ui->NextLevel();
        EXPECT_EQ(Profile::Money, 100);
        EXPECT_EQ(Profile::Tickets, c.ticket ? 1 : 0);
        EXPECT_EQ(Profile::LvlReward, c.ticket ? 0 : c.lvlRewardBefore + 1);
        TearDown();
    }
}

TEST_F(WinScreenTest, TheWinPaysItsRewardTicketAndStarsAtOnceAndNoWayOutPaysTwice) {
    // Whichever way the player leaves, the stars and the reward the screen
    // showed stay, and a retry gives back the money with the level it replays.
    struct Case {
        const char* way;
        int32_t money;
        int32_t lvl;
    };
    for (const Case& c :
         {Case{"next", 100, 1}, Case{"home", 100, 1}, Case{"replayed next", 100, 1}, Case{"retry", 0, 0}}) {
        SCOPED_TRACE(c.way);
        SetUp();
        win(0, 2);
        EXPECT_EQ(Profile::Money, 100) << "paid with the win";
        EXPECT_EQ(Profile::Tickets, 1);
        EXPECT_EQ(Profile::LvlReward, 0);
        EXPECT_EQ(store.getInt("LevelProgressScore0", 0), 3);
        Profile::UnlockCarIndex = -1;
        const std::string way = c.way;
        if (way == "replayed next")
            Profile::IsNewLevel = false;
        if (way == "home")
            ui->HomeButton();
        else if (way == "retry")
            ui->Restart();
        else
            ui->NextLevel();
        runFor(0.5);
        EXPECT_EQ(Profile::Money, c.money);
        EXPECT_EQ(Profile::Lvl, c.lvl);
        EXPECT_EQ(Profile::Tickets, 1) << "the third win counted is counted once";
        EXPECT_EQ(store.getInt("LevelProgressScore0", 0), 3);
        TearDown();
    }
}

TEST_F(WinScreenTest, ACountLeftPastTheThresholdStillGivesTheTicket) {
    // Retries used to carry the count past 3, after which no ticket ever came.
    win(0, 7);
    EXPECT_EQ(Profile::Tickets, 1);
    EXPECT_EQ(Profile::LvlReward, 0);
    EXPECT_TRUE(ui->Reward3Lvl->activeSelf());
}

TEST_F(WinScreenTest, TheScreenOpensWithTheJingleAndTheRewardCountsUpInCoinTicks) {
    win(0);
    EXPECT_EQ(audio.played(), std::vector<std::string>{sounds::kWin});
    audio.clearRecords();
    Profile::UnlockCarIndex = -1;
    ui->NextLevel();
    runFor(2.0);
    // One tick per tenth of the reward; no tap, as no control was pressed.
    EXPECT_EQ(audio.played(), std::vector<std::string>(10, sounds::kCoin));
}

} // namespace

} // namespace tv::test
