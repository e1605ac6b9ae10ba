// The drift arena as world 4 of the real game: reached by its index, left
// for the main menu, with its mode switch kept in the store.
#include "worlds/SpineWorldFixture.h"

#include "drift_kit/DriftManager.h"
#include "game_flow/GameController.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "ui/UiController.h"

#include <functional>

namespace tv::test {

namespace {

// Starts worlds by index on the fixture's engine, presses named controls by calling their
// handlers, then checks what the drift manager, the caption and the store hold. A local audio
// service is handed to the engine so that running sound loops can be counted. Frames are run after
// a press that changes world, before the active index is read. The store outlives a second start
// within one test, which is how a kept mode is told from a default one.
constexpr int kArena = worldNumber(WorldIndex::DriftArena);

class DriftArenaWorldTest : public SpineWorldFixture {
protected:
    void SetUp() override {
        SpineWorldFixture::SetUp();
        engine.services().audio = &audio;
    }
    void TearDown() override {
        // The base goes first, while the engine still has the audio service, so anything it shuts
        // down can still reach it. The pointer is cleared before the member it points to is
        // destroyed.
        SpineWorldFixture::TearDown();
        engine.services().audio = nullptr;
    }

    void runFor(double seconds) {
        // The cast drops a part frame: 1.0 second gives 60 frames, 0.99 gives 59.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame)
            engine.runFrame(1.0 / 60.0);
    }
    // What a tap on the shown control does.
    void click(const std::string& name) {
        // This calls the handler without layout or hit test, so the active check stands in for
        // being visible. A failed assertion leaves only this helper; the calling test carries on.
        Object* o = engine.world()->find(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        Button* b = o->getComponent<Button>();
        ASSERT_TRUE(b && b->onClick) << name;
        b->onClick();
    }
    std::string modeCaption() const {
        return engine.world()->find("NextDriftModeTxt")->getComponent<Label>()->text();
    }

    AudioService audio;
};

TEST_F(DriftArenaWorldTest, WorldFourIsTheArenaAndTheGamesWorldsKeepTheirIndexes) {
    struct Case {
        WorldIndex index;
        const char* root;
        GameMode mode;
        bool arena;
    };
    // The garage and the arena share a game mode, so only the last column, whether a drift manager
    // exists, tells them apart by behaviour.
    const Case cases[] = {
        {WorldIndex::MainMenu, "MainMenu", GameMode::Mainmenu, false},
        {WorldIndex::RoadMap, "RoadMap", GameMode::RoadMap, false},
        {WorldIndex::Play, "Play", GameMode::Playmode, false},
        {WorldIndex::Garage, "Garage", GameMode::GarrageMenu, false},
        {WorldIndex::DriftArena, "DriftArena", GameMode::GarrageMenu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        start(worldNumber(c.index));
        EXPECT_EQ(engine.activeWorldIndex(), worldNumber(c.index));
        EXPECT_EQ(engine.world()->objects().front()->name(), c.root);
        EXPECT_EQ(find<GameController>().mode, c.mode);
        EXPECT_EQ(DriftManager::FirstIn(*engine.world()) != nullptr, c.arena);
        EXPECT_TRUE(SaveSystem::IsInit) << "every world loads the profile";
    }
}

TEST_F(DriftArenaWorldTest, TheDeveloperPanelOpensTheArenaAndTheArenaGoesBack) {
    start(worldNumber(WorldIndex::MainMenu));
    runFor(1.0);
    // The panel has to be open first, as click() refuses a control that is inactive in the
    // hierarchy.
    find<UiController>().SetDebugPanel(true);
    click("OpenDriftArena");
    runFor(1.0);
    ASSERT_EQ(engine.activeWorldIndex(), kArena);
    EXPECT_TRUE(engine.world()->find("Car"));
    runFor(1.0);
    EXPECT_EQ(audio.loops().count(sounds::kEngine), 1u) << "the car idles";
    click("CloseDriftArena");
    runFor(1.0);
    EXPECT_EQ(engine.activeWorldIndex(), worldNumber(WorldIndex::MainMenu));
    EXPECT_EQ(haptics.pulses(), (std::vector<std::string>{"Medium", "Medium"}));
    EXPECT_TRUE(audio.loops().empty()) << "the arena's car falls silent with its world";
}

TEST_F(DriftArenaWorldTest, TheModeSwitchGoesRoundTheModesAndKeepsTheChoice) {
    start(kArena);
    runFor(1.0);
    DriftManager* m = DriftManager::FirstIn(*engine.world());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->driftMode, DriftMode::Normal);
    EXPECT_EQ(modeCaption(), "NORMAL");
    struct Step {
        DriftMode mode;
        const char* caption;
        bool heatBar;
    };
    // Four modes but five steps: the last one proves the wrap from Normal back to Power. It also
    // ends on a mode other than the default, which the restart below relies on.
    const Step round[] = {{DriftMode::Power, "POWER", true},
                          {DriftMode::Delay, "DELAY", false},
                          {DriftMode::DelayPower, "DELAY POWER", true},
                          {DriftMode::Normal, "NORMAL", false},
                          {DriftMode::Power, "POWER", true}};
    for (const Step& s : round) {
        SCOPED_TRACE(s.caption);
        click("NextDriftMode");
        EXPECT_EQ(m->driftMode, s.mode);
        EXPECT_EQ(modeCaption(), s.caption);
        EXPECT_EQ(m->healthSlider->object().activeSelf(), s.heatBar);
        // The fallback of -1 matches no mode, so a key that was not written fails here.
        EXPECT_EQ(store.getInt("DriftMode", -1), static_cast<int>(s.mode));
    }
    // The next visit starts in the mode left.
    start(kArena);
    // The manager is looked up again because m belonged to the world before the restart.
    EXPECT_EQ(DriftManager::FirstIn(*engine.world())->driftMode, DriftMode::Power);
    EXPECT_EQ(modeCaption(), "POWER");
}

TEST_F(DriftArenaWorldTest, AStoredModeThatIsNoModeStartsInNormal) {
    // The first two lie just outside the modes 0 to 3. The others hold 2, which is within them, so
    // there it is the stored type that must be turned down.
    const std::function<void(PreferenceStore&)> stored[] = {
        [](PreferenceStore& s) { s.setInt("DriftMode", 4); },
        [](PreferenceStore& s) { s.setInt("DriftMode", -1); },
        [](PreferenceStore& s) { s.setString("DriftMode", "2"); },
        [](PreferenceStore& s) { s.setFloat("DriftMode", 2.0f); },
    };
    for (const auto& write : stored) {
        // Clears the previous case, so its value or type cannot affect this one.
        store.deleteAll();
        write(store);
        start(kArena);
        EXPECT_EQ(DriftManager::FirstIn(*engine.world())->driftMode, DriftMode::Normal);
        EXPECT_EQ(modeCaption(), "NORMAL");
    }
}

} // namespace
} // namespace tv::test
