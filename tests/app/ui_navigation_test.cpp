// Navigation between the worlds by tapping the screens' controls by name,
// through the real program's script runner.

#include "RunTarvello.h"

#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace tvtest;

namespace {

// 12/23/2026 2:05:09 PM in UTC.
constexpr int64_t kClock = 1798034709;

struct NavigationRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-navigation"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Starts `world`, settles, taps the controls in turn (one second apart,
    // time for the fade and the world load) and returns the final dump;
    // with `leave` the player then leaves the game, which saves the profile.
    nlohmann::json tapThrough(const std::filesystem::path& save, int world,
                              const std::vector<std::string>& taps, bool leave = false, bool settle = true) {
        nlohmann::json steps = nlohmann::json::array();
        if (settle)
            steps.push_back({{"wait", 1.0}});
        for (const std::string& name : taps) {
            steps.push_back({{"tap", name}});
            steps.push_back({{"wait", 1.0}});
        }
        if (leave)
            steps.push_back({{"focus", false}});
        steps.push_back({{"dump", (dir / "end.json").string()}});
        writeFile(dir / "script.json", steps.dump());
        const RunResult r =
            runTarvello({"--headless", "--world", std::to_string(world), "--save-dir", save.string(),
                         "--clock", std::to_string(kClock), "--script", (dir / "script.json").string()});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return readJson(dir / "end.json");
    }

    static bool shown(const nlohmann::json& d, const std::string& object) {
        for (const auto& name : d["objects"])
            if (name == object)
                return true;
        return false;
    }
};

TEST_F(NavigationRun, ControlsLoadTheWorldsTheyName) {
    struct Case {
        int world;
        std::vector<std::string> taps;
        int arrives;
    };
    const Case cases[] = {
        {0, {"Play"}, 2},
        {0, {"OpenRoadMap"}, 1},
        {0, {"OpenGarrageMenu"}, 3},
        // The garage goes back to the world it was opened from.
        {0, {"OpenGarrageMenu", "CloseGarrageMenu"}, 0},
        {1, {"OpenGarrageMenu", "CloseGarrageMenu"}, 1},
        // The road map's menu is a panel over the map: the main menu world is left behind for good.
        {1, {"SetMainMenu", "SetRoadMap"}, 1},
        {1, {"SetMainMenu", "Play"}, 2},
        {1, {"SetMainMenu", "OpenGarrageMenu", "CloseGarrageMenu"}, 1},
        {0, {"Play", "OpenLeavePanel"}, 1},
    };
    int run = 0;
    for (const Case& c : cases) {
        std::string trace = "world " + std::to_string(c.world);
        for (const std::string& t : c.taps)
            trace += " > " + t;
        SCOPED_TRACE(trace);
        const nlohmann::json d = tapThrough(dir / ("save" + std::to_string(run++)), c.world, c.taps);
        EXPECT_EQ(d["world"], c.arrives);
        EXPECT_EQ(d["profile"]["Hearts"], 5) << "navigating costs no heart";
    }
}

TEST_F(NavigationRun, LeavingALevelReportsItFailedWithTheReasonLeave) {
    const nlohmann::json d = tapThrough(dir / "save", 2, {"OpenLeavePanel"});
    EXPECT_EQ(d["world"], 1);
    int leaves = 0;
    for (const auto& e : d["analytics"])
        if (e["event"] == "level_failed") {
            EXPECT_EQ(e["reason"], "Leave");
            ++leaves;
        }
    EXPECT_EQ(leaves, 1);
}

TEST_F(NavigationRun, PlayWithoutHeartsOpensTheHeartShopInstead) {
    const auto save = dir / "save";
    // A heart timer with its whole period to run: no heart comes back during the run.
    prepareStore(save, [](tv::PreferenceStore& s) {
        s.setInt("Hearts", 0);
        s.setInt("HeartsTime", 600);
    });
    const nlohmann::json d = tapThrough(save, 0, {"Play"});
    EXPECT_EQ(d["world"], 0);
    EXPECT_EQ(d["profile"]["Hearts"], 0);
    EXPECT_TRUE(shown(d, "HeartsOutPanel"));
}

TEST_F(NavigationRun, HapticsSwitchTogglesAndIsStored) {
    struct Case {
        int taps;
        int stored;
        bool offMark;
    };
    int run = 0;
    for (const Case& c : {Case{1, 0, true}, Case{2, 1, false}}) {
        SCOPED_TRACE(c.taps);
        const nlohmann::json d = tapThrough(dir / ("save" + std::to_string(run++)), 0,
                                            std::vector<std::string>(c.taps, "SetHaptic"), true);
        EXPECT_EQ(d["store"]["Haptic"], c.stored);
        EXPECT_EQ(shown(d, "HapticsOffMark"), c.offMark);
    }
    // The stored switch holds on the next start.
    const nlohmann::json again = tapThrough(dir / "save0", 0, {});
    EXPECT_TRUE(shown(again, "HapticsOffMark"));
}

TEST_F(NavigationRun, ASwitchMadeBeforeANormalExitIsKept) {
    // No focus loss: the program simply ends after the tap.
    tapThrough(dir / "save", 0, {"SetHaptic"});
    const nlohmann::json again = tapThrough(dir / "save", 0, {});
    EXPECT_EQ(again["store"].value("Haptic", -1), 0);
    EXPECT_TRUE(shown(again, "HapticsOffMark"));
}

TEST_F(NavigationRun, MainMenuShowsTheNextLevelAndTheTicketBadge) {
    const auto save = dir / "save";
    prepareStore(save, [](tv::PreferenceStore& s) {
        s.setInt("Lvl", 6);
        s.setInt("Tickets", 1);
        s.setInt("Money", 1500);
    });
    const nlohmann::json d = tapThrough(save, 0, {});
    EXPECT_EQ(d["texts"]["mainLevelTxt"], "Level 7");
    EXPECT_EQ(d["texts"]["MoneyText"], "1.5K");
    EXPECT_TRUE(shown(d, "RuletkaNotific"));
}

TEST_F(NavigationRun, ATapInTheFirstFrameIsTakenWhileTheScreenFadesIn) {
    for (const auto& [world, tap, reached] : {std::tuple{0, "Play", 2}, std::tuple{0, "OpenGarrageMenu", 3},
                                              std::tuple{3, "CloseGarrageMenu", 0}}) {
        SCOPED_TRACE(tap);
        const nlohmann::json d =
            tapThrough(dir / ("save" + std::to_string(world) + tap), world, {tap}, false, false);
        EXPECT_EQ(d["world"], reached);
    }
}

} // namespace
