// The play world's pause: its control and panel tapped by name through the
// real program, the focus loss that pauses the same way, and what each of
// the panel's controls leads to.

#include "RunTarvello.h"

#include <gtest/gtest.h>

using namespace tvtest;

namespace {

// 12/23/2026 2:05:09 PM in UTC.
constexpr int64_t kClock = 1798034709;

// Each test gets a fresh fixture and so its own folder, which holds the script, the save and the
// dumps. A test first runs the program to its end through a script that writes named dumps, then
// reads those back, so nothing is checked while the program runs.
struct PauseRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-pause"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Gives the step as JSON text, not as an object, because play joins its steps as strings. The
    // name "open" becomes open.json in the test's folder, where read("open") finds it.
    std::string dump(const std::string& name) const {
        return R"({"dump": ")" + (dir / (name + ".json")).string() + R"("})";
    }

    // Plays the first level with the steps (after the fade-in) and exits.
    void play(const std::string& steps) {
        // The steps come as a comma-separated list without the outer brackets, which are added
        // here.
        writeFile(dir / "script.json", "[{\"wait\": 1.5}, " + steps + "]");
        const RunResult r = runTarvello({"--headless", "--world", std::to_string(kPlayWorld), "--save-dir",
                                         (dir / "save").string(), "--clock", std::to_string(kClock),
                                         "--script", (dir / "script.json").string()});
        // A failed ASSERT leaves only play; the calling test runs on to its reads.
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }

    nlohmann::json read(const std::string& name) const { return readJson(dir / (name + ".json")); }

    // Matches the full name, so the panel and its controls are told apart.
    static bool shown(const nlohmann::json& d, const std::string& object) {
        for (const auto& name : d["objects"])
            if (name == object)
                return true;
        return false;
    }

    static int failures(const nlohmann::json& d, const std::string& reason) {
        int n = 0;
        // Counts over the whole log in the dump, not since the last world change. An event may
        // lack a reason, which then reads as empty, but it must have its "event" key.
        for (const auto& e : d["analytics"])
            if (e["event"] == "level_failed" && e.value("reason", "") == reason)
                ++n;
        return n;
    }
};

TEST_F(PauseRun, WhilePausedNoGameTimePassesAndContinueGoesOn) {
    play(R"({"tap": "PauseButton"}, )" + dump("open") + R"(, {"wait": 3}, )" + dump("later") +
         R"(, {"tap": "PauseContinue"}, {"wait": 1}, )" + dump("after"));
    const nlohmann::json open = read("open"), later = read("later"), after = read("after");
    EXPECT_TRUE(open["paused"]);
    EXPECT_TRUE(shown(open, "PausePanel"));
    EXPECT_EQ(later["game_time"], open["game_time"]);
    // Frames go on during the pause: 3 seconds at 60 frames a second make 180, while the game time
    // and the clock stand still.
    EXPECT_EQ(later["frame"].get<int>() - open["frame"].get<int>(), 180);
    EXPECT_EQ(later["clock"], open["clock"]);
    EXPECT_FALSE(after["paused"]);
    EXPECT_FALSE(shown(after, "PausePanel"));
    // A second is waited after the tap; the limit of 0.9 leaves a little room for the frames
    // around it.
    EXPECT_GT(after["game_time"].get<double>(), later["game_time"].get<double>() + 0.9);
}

TEST_F(PauseRun, LosingTheFocusPausesSavesAndResumesOnlyOnATap) {
    // The focus is back for two seconds before the first dump, so a pause still on there shows
    // that its return alone does not resume the game.
    play(R"({"focus": false}, {"wait": 2}, {"focus": true}, {"wait": 2}, )" + dump("back") +
         R"(, {"tap": "PauseContinue"}, {"frames": 2}, )" + dump("on"));
    const nlohmann::json back = read("back"), on = read("on");
    EXPECT_TRUE(back["paused"]);
    EXPECT_TRUE(shown(back, "PausePanel"));
    // The focus loss still saved the profile.
    EXPECT_TRUE(back["store"].contains("LastSessionTime"));
    EXPECT_TRUE(back["store"].contains("Lvl"));
    EXPECT_FALSE(on["paused"]);
}

TEST_F(PauseRun, AFocusLossDuringTheFadeInPausesOnceTheFadeIsOver) {
    // Writes its own script because play waits 1.5 seconds first, and the fade would be over by
    // then. Here the focus goes after 3 frames, a twentieth of a second, and returns before the
    // fade ends.
    writeFile(dir / "script.json", "[{\"frames\": 3}, {\"focus\": false}, {\"frames\": 3}, " +
                                       dump("fading") + ", {\"focus\": true}, {\"wait\": 1}, " +
                                       dump("faded") + ", {\"tap\": \"PauseContinue\"}, {\"frames\": 2}, " +
                                       dump("on") + "]");
    const RunResult r = runTarvello({"--headless", "--world", std::to_string(kPlayWorld), "--save-dir",
                                     (dir / "save").string(), "--clock", std::to_string(kClock), "--script",
                                     (dir / "script.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The loss is three frames old here and has not paused anything yet; the pause is held until
    // the fade is done.
    EXPECT_FALSE(read("fading")["paused"]);
    EXPECT_TRUE(read("faded")["paused"]);
    EXPECT_FALSE(read("on")["paused"]);
}

TEST_F(PauseRun, RestartPlaysTheLevelAgainAndHomeLeavesItBothCountedAsLeaving) {
    // The wait after the restart lets the new attempt fade in, so that its pause button can be
    // tapped in turn.
    play(R"({"tap": "PauseButton"}, {"tap": "PauseRestart"}, {"wait": 1.5}, )" + dump("restarted") +
         R"(, {"tap": "PauseButton"}, {"tap": "PauseHome"}, {"wait": 1.5}, )" + dump("home"));
    const nlohmann::json restarted = read("restarted"), home = read("home");
    EXPECT_EQ(restarted["world"], kPlayWorld);
    EXPECT_FALSE(restarted["paused"]);
    EXPECT_EQ(failures(restarted, "Leave"), 1);
    EXPECT_EQ(restarted["profile"]["Hearts"], 5) << "leaving costs no heart";
    EXPECT_EQ(home["world"], tv::worldNumber(tv::WorldIndex::RoadMap));
    // The log carries over from world to world, so 2 means one for the restart and one for going
    // home.
    EXPECT_EQ(failures(home, "Leave"), 2);
}

TEST_F(PauseRun, ThePanelsSwitchesTurnSoundAndVibrationOffAndAreKept) {
    // One tap each is enough to turn them off, as the test starts from an empty save where both
    // are on.
    play(R"({"tap": "PauseButton"}, {"tap": "SetSound"}, {"tap": "SetHaptic"}, )" + dump("off"));
    const nlohmann::json off = read("off");
    // Reads the store and not just the panel, since that is what the next start of the program
    // goes by.
    EXPECT_EQ(off["store"]["Sound"], 0);
    EXPECT_EQ(off["store"]["Haptic"], 0);
    EXPECT_TRUE(shown(off, "SetSoundOffMark"));
    EXPECT_TRUE(shown(off, "SetHapticOffMark"));
}

} // namespace
