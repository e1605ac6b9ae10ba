// The level card in the real road-map world: its texts for any level, its
// stars, the hearts-out panel in its place without hearts, and the card's
// play control.

#include "roadmap/RoadMapFixture.h"

#include "game_flow/ReloadingController.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelController.h"
#include "platform/ui/Label.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
#include "tuning/MainConfig.h"

#include <stdexcept>
#include <string>

namespace tv::test {

namespace {

class LevelCardTest : public RoadMapFixture {
protected:
    // Takes an index into the catalogue, not a place in the level sequence. An entry the catalogue
    // lacks throws with its number, so the test fails with a clear message and no null pointer is
    // dereferenced.
    static const LevelDesc& catalogueLevel(int32_t entry) {
        const LevelDesc* level = GameData::Shared().levelDesc(static_cast<size_t>(entry));
        if (!level)
            throw std::out_of_range("no catalogue level " + std::to_string(entry));
        return *level;
    }
    // Counts the stars that are lit without checking which ones they are.
    int starsOnCard() {
        int n = 0;
        for (const Ref<Object>& star : ui->levelCardMenu_Stars)
            n += shown(star) ? 1 : 0;
        return n;
    }
};

TEST_F(LevelCardTest, TheTimeShowsMinutesAndSecondsOfAtLeastTwoDigits) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    // Minutes are not turned into hours: 6000 seconds are 100 minutes and print as "100:00". 3599
    // is the last value before the minutes reach 60.
    for (const Case& c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{90, "01:30"},
                          Case{600, "10:00"}, Case{3599, "59:59"}, Case{6000, "100:00"}})
        EXPECT_EQ(UiController::LevelCardTime(c.seconds), c.text) << c.seconds;
}

TEST_F(LevelCardTest, TheCardNamesTheLevelItsTargetsAndItsStars) {
    stars(12, 3);
    stars(13, 1);
    store.setInt("Lvl", 14);
    openMap();
    const std::vector<int32_t>& sequence = ui->mainConfig->LevelsSequence;
    struct Case {
        int32_t index;
        int stars;
    };
    // Indexes count from 0 and the title from 1, so index 12 must read "LEVEL 13". Index 14 is the
    // player's current level, with no stars stored for it, and index 0 is an earlier level that
    // has none either.
    for (const Case& c : {Case{0, 0}, Case{12, 3}, Case{13, 1}, Case{14, 0}}) {
        SCOPED_TRACE(c.index);
        // Clearing in every pass lets the check after closing expect exactly one pulse, whatever
        // the passes before it gave.
        haptics.clearRecords();
        ui->ChooseLevel(c.index, false);
        ASSERT_TRUE(cardShown());
        const LevelDesc& level = catalogueLevel(sequence.at(static_cast<size_t>(c.index)));
        EXPECT_EQ(ui->levelCardMenu_LevelTxt->text(), "LEVEL " + std::to_string(c.index + 1));
        EXPECT_EQ(ui->levelCardMenu_BeatLessText->text(),
                  "Beat the level in <color=#53FF00>" + std::to_string(level.BeatTime) + "s</color> or less");
        EXPECT_EQ(ui->levelCardMenu_TargetPakringTxt->text(), "0 / " + std::to_string(level.moves.size()));
        EXPECT_EQ(ui->levelCardMenu_TimerTxt->text(), UiController::LevelCardTime(level.TimeForLevel));
        EXPECT_EQ(starsOnCard(), c.stars);
        EXPECT_TRUE(haptics.pulses().empty()) << "opening the card gives no pulse of its own";
        ui->SetLevelCardMenu(false);
        EXPECT_FALSE(cardShown());
        EXPECT_EQ(pulses("Medium"), 1) << "closing it does";
    }
    // The time to beat, number and "s", is drawn in green; the rest in the label's colour.
    ui->ChooseLevel(0, true);
    // One pulse is left from closing the card in the last pass, and the second comes from this
    // call, whose `true` asks for it.
    EXPECT_EQ(pulses("Medium"), 2);
    const std::string seconds = std::to_string(catalogueLevel(sequence[0]).BeatTime) + "s";
    const RichText& beat = ui->levelCardMenu_BeatLessText->parsed();
    EXPECT_EQ(beat.text, "Beat the level in " + seconds + " or less");
    ASSERT_EQ(beat.runs.size(), 2u);
    // "Beat the level in " has 18 characters, so the coloured run begins right at the number. No
    // run covers the text before it, and the second run, for the rest of the sentence, has no
    // colour of its own.
    EXPECT_EQ(beat.runs[0].start, 18u);
    ASSERT_TRUE(beat.runs[0].color);
    // 0x53 is 83, and 83 / 255 is about 0.325, which has no exact float value, so it is compared
    // with a tolerance. FF and 00 come out as exactly 1 and 0.
    EXPECT_NEAR(beat.runs[0].color->r, 0x53 / 255.0f, 1e-4f);
    EXPECT_EQ(beat.runs[0].color->g, 1.0f);
    EXPECT_EQ(beat.runs[0].color->b, 0.0f);
    EXPECT_EQ(beat.runs[1].start, 18u + seconds.size());
    EXPECT_FALSE(beat.runs[1].color);
}

TEST_F(LevelCardTest, TheCardReadsTheLevelThePlayWorldBuildsForThatNumber) {
    const auto catalogued = static_cast<int32_t>(GameData::Shared().levelCount());
    // Puts the player well past the end of the catalogue, so that indexes on both sides of its
    // last level can be chosen. The random level the profile holds is 7.
    store.setInt("Lvl", catalogued + 30);
    store.setInt("LvlRandom", 7);
    openMap();
    struct Case {
        int32_t index;
        int32_t entry; // what the sequence says there
        int32_t reads;
    };
    // Inside the catalogue the level of that number, whatever the sequence
    // says; past its end (a remote sequence may run on past the catalogue)
    // the random level the profile holds.
    ui->mainConfig->LevelsSequence.resize(static_cast<size_t>(catalogued + 30), 0);
    for (const Case& c :
         {Case{4, 99, 4}, Case{6, 12, 6}, Case{catalogued + 5, 3, 7}, Case{catalogued + 9, -1, 7}}) {
        SCOPED_TRACE(c.index);
        // The entry written here differs from the expected level in every case, so a card that
        // followed the sequence would show the wrong time and moves. With index 4 and entry 99,
        // level 4 must still be read.
        ui->mainConfig->LevelsSequence.at(static_cast<size_t>(c.index)) = c.entry;
        ui->ChooseLevel(c.index, false);
        EXPECT_EQ(ui->levelCardMenu_TimerTxt->text(),
                  UiController::LevelCardTime(catalogueLevel(c.reads).TimeForLevel));
        EXPECT_EQ(ui->levelCardMenu_TargetPakringTxt->text(),
                  "0 / " + std::to_string(catalogueLevel(c.reads).moves.size()));
        // Ties the card to the world it leads to: both must settle on the same level, or the
        // player would be promised other targets than the ones played.
        EXPECT_EQ(LevelBuilder::StartLevelIndex(c.index, 40), c.reads) << "the play world builds the same";
    }
}

TEST_F(LevelCardTest, WithoutHeartsTheHeartsOutPanelOpensInstead) {
    store.setInt("Hearts", 0);
    store.setInt("HeartsTime", 600);
    openMap();
    ui->ChooseLevel(0, true);
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(shown(ui->heartSystemModule->HeartsOutPanel));
    EXPECT_EQ(ui->ChooseLevelIndex, 0);
    // The flag works the same whether the card or the hearts-out panel opens. The second call
    // passes false, so the count stays at 1.
    EXPECT_EQ(pulses("Medium"), 1) << "the pulse the caller asked for";
    ui->ChooseLevel(3, false);
    EXPECT_EQ(ui->ChooseLevelIndex, 3) << "the choice is kept all the same";
    EXPECT_EQ(pulses("Medium"), 1);
}

TEST_F(LevelCardTest, PlayOnTheCardPlaysTheChosenLevel) {
    store.setInt("Lvl", 9);
    openMap();
    ui->ChooseLevel(5, false);
    ui->PlayLevel();
    // Starting an earlier level moves Profile::Lvl from 9 back to the chosen 5, and that is where
    // the choice is handed on.
    EXPECT_EQ(Profile::Lvl, 5);
    // No frames are run after the press, so this checks that the play world is set as the
    // destination and that the blackout is up, not that the world has changed.
    EXPECT_EQ(ui->reloadingController->SceneIndex, worldNumber(WorldIndex::Play));
    EXPECT_TRUE(shown(ui->BlacoutOnSceneManager));
}

} // namespace

} // namespace tv::test
