// The developer aids in the real main-menu world: the hidden taps that open
// the panel, its add-money, reset and unlock commands, and the back-key quit.

#include "worlds/SpineWorldFixture.h"

#include "devtools/DebugPanel.h"
#include "devtools/DebugPanelTaps.h"
#include "platform/ui/Label.h"
#include "tuning/MainConfig.h"
#include "ui/UiController.h"

#include <cmath>
#include <string>

namespace tv::test {

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The profile is read from the store while the world starts, so a test fills the store before it
// calls openMainMenu.
class DebugPanelTest : public SpineWorldFixture {
protected:
    void openMainMenu() {
        start(worldNumber(WorldIndex::MainMenu));
        runFor(1.0);
        ui = &find<UiController>();
        panel = &find<DebugPanelTaps>();
        // Drops pulses from the start-up second, so a test sees just the ones its own actions
        // cause.
        haptics.clearRecords();
    }

    void runFor(double seconds) {
        // Rounded because a quotient such as 0.3 / kFrame may land just under 18, and cutting it
        // off would lose a frame.
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames)
            engine.runFrame(kFrame);
    }

    bool panelShown() const { return ui->DebugPanel && ui->DebugPanel->activeSelf(); }
    // Also reaches the component while the panel is hidden, so commands can be tested without
    // tapping first.
    DebugPanel& commands() { return *ui->DebugPanel->getComponent<DebugPanel>(); }

    UiController* ui = nullptr;
    DebugPanelTaps* panel = nullptr;
};

TEST_F(DebugPanelTest, FiveQuickTapsOpenThePanelAndAddNoMoney) {
    store.setInt("Money", 250);
    openMainMenu();
    for (int tap = 0; tap < 4; ++tap) {
        // Four taps 0.3 s apart stay in one run, though together they span more than a second.
        panel->Tap();
        runFor(0.3);
    }
    EXPECT_FALSE(panelShown());
    panel->Tap();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(Profile::Money, 250);
    // A single pulse for five taps: the four before the opening one are silent.
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Medium"});
    commands().ClosePanel();
    EXPECT_FALSE(panelShown());
}

TEST_F(DebugPanelTest, APauseStartsTheTapsAgain) {
    openMainMenu();
    for (int tap = 0; tap < 4; ++tap)
        panel->Tap();
    // 1.5 s is long enough to drop the four taps. The next one counts as the first of a new run,
    // so four more complete the five.
    runFor(1.5);
    panel->Tap();
    EXPECT_FALSE(panelShown()) << "four, a pause, then one";
    for (int tap = 0; tap < 4; ++tap)
        panel->Tap();
    EXPECT_TRUE(panelShown()) << "the tap after the pause began a new run";
}

TEST_F(DebugPanelTest, AddMoneyAddsExactly1000) {
    store.setInt("Money", 250);
    openMainMenu();
    commands().AddMoney();
    EXPECT_EQ(Profile::Money, 1250);
    // The label is already up to date when the command returns, with no frame run in between.
    EXPECT_EQ(ui->MoneyText->text(), "1.2K");
    commands().AddMoney();
    EXPECT_EQ(Profile::Money, 2250);
    EXPECT_EQ(haptics.pulses(), (std::vector<std::string>{"Medium", "Medium"}));
}

TEST_F(DebugPanelTest, ResetProgressWipesTheSaveAndStartsAgainOnTheRoadMap) {
    // These values differ from the defaults, so a field that the reset missed would show.
    store.setInt("Lvl", 7);
    store.setInt("RecordLvl", 7);
    store.setInt("Money", 900);
    store.setInt("PremMoney", 40);
    store.setInt("Tickets", 2);
    store.setInt("Hearts", 2);
    store.setInt("PlayerCarIndex", 3);
    store.setInt("PlayerColorIndex", 2);
    store.setInt("PlayerLampIndex", 1);
    store.setInt("LevelProgressScore3", 2);
    store.setInt("Haptic", 0);
    openMainMenu();
    // Proves that the stored 0 was loaded, which gives the later check for haptics being on its
    // meaning.
    ASSERT_FALSE(haptics.enabled());

    commands().ResetProgress();
    EXPECT_TRUE(store.entries().empty());
    // With the flag cleared, the next world loads the profile afresh instead of trusting what is
    // in memory.
    EXPECT_FALSE(SaveSystem::IsInit);
    EXPECT_EQ(Profile::Lvl, 0);
    EXPECT_EQ(Profile::RecordLvl, 0);
    EXPECT_EQ(Profile::Money, 0);
    EXPECT_EQ(Profile::Hearts, 5);
    EXPECT_EQ(Profile::PlayerCarIndex, 0);
    EXPECT_EQ(Profile::PlayerColorIndex, 0);
    EXPECT_EQ(Profile::PlayerLampIndex, 0);
    // What the command does not reset stays in memory, to be saved again.
    EXPECT_EQ(Profile::PremMoney, 40);
    EXPECT_EQ(Profile::Tickets, 2);

    runFor(1.0);
    ASSERT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::RoadMap));
    // A few more frames after the switch give the road map time to load the profile.
    runFor(0.1);
    EXPECT_TRUE(SaveSystem::IsInit) << "the road map loaded the profile again";
    EXPECT_EQ(Profile::Hearts, 5);
    EXPECT_EQ(Profile::Lvl, 0);
    EXPECT_TRUE(haptics.enabled()) << "nothing stored: haptics on";
    EXPECT_EQ(SaveSystem::GetPlayerScore(3), 0);
}

TEST_F(DebugPanelTest, UnlockAllLevelsGivesThreeStarsEverywhereAndOpensTheGarage) {
    // One score below three stars and one above: the command raises the 1 to 3 but must not lower
    // the 4.
    store.setInt("LevelProgressScore1", 1);
    store.setInt("LevelProgressScore4", 4);
    openMainMenu();
    const int32_t levels = static_cast<int32_t>(MainConfig::Shared().LevelsSequence.size());
    ASSERT_GT(levels, 1);

    commands().UnlockAllLevels();
    for (int32_t level = 0; level < levels; ++level)
        EXPECT_EQ(SaveSystem::GetPlayerScore(level), level == 4 ? 4 : 3) << level;
    // Levels count from 0, so this index is one past the last level.
    EXPECT_EQ(SaveSystem::GetPlayerScore(levels), 0) << "only the levels of the sequence";
    EXPECT_EQ(Profile::RecordLvl, levels - 1);
    runFor(1.0);
    EXPECT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::Garage));
}

// Holds the back key down in the frame after it is asked for.
class BackKey final : public EngineModule {
public:
    void beginFrame(Engine& engine) override {
        if (press)
            engine.input().setKey(Input::kBackKey, true);
        // Cleared after a single use, so one request sets the key once. The key is not released
        // here.
        press = false;
    }
    bool press = false;
};

// A quit ends the engine for good: each world gets an engine of its own.
class QuitTest : public DebugPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitTest, TheBackKeyQuitsAndSavesFirst) {
    BackKey key;
    engine.addModule(&key);
    start(GetParam());
    runFor(0.5);
    EXPECT_FALSE(engine.quitRequested());
    // Changed in memory only. Finding 4321 in the store afterwards, not the -1 default, shows that
    // quitting wrote the profile.
    Profile::Money = 4321;
    key.press = true;
    engine.runFrame(kFrame);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_FALSE(engine.focused());
    EXPECT_EQ(store.getInt("Money", -1), 4321) << "the profile was saved on the way out";
    // The module lives on this function's stack while the engine belongs to the fixture, so it has
    // to be taken out before the test returns.
    engine.removeModule(&key);
}

// Range leaves out its end, so the indices run from 0 to kWorldCount - 1.
INSTANTIATE_TEST_SUITE_P(EveryWorld, QuitTest, ::testing::Range(0, Engine::kWorldCount));

} // namespace

} // namespace tv::test
