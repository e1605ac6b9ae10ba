// A whole level played from a store or a tuning at the edges of what the
// game holds: the win, the reward and the crash do their sums without
// wrapping (the sanitizer build aborts on any signed overflow), and what is
// shown and stored stays in range.

#include "RunTarvello.h"

#include "app/Application.h"
#include "common/Limits.h"
#include "game_flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/LoadingSystem.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "ui/UiController.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace tvtest;

namespace {

// One second of play before the car parks or crashes.
constexpr int kEventFrame = 60;

// Each test gets its own temporary directory. The application runs inside the test process, so a
// test can call into the live game objects at a chosen frame and not only through the script.
struct EdgeRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-edges"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Plays the play world from the store `fill` leaves, with the script; the
    // event runs on the world's game flow at the event frame.
    nlohmann::json run(const std::function<void(tv::PreferenceStore&)>& fill, const std::string& steps,
                       const std::function<void(tv::GameController&, tv::UiController&)>& event,
                       const std::string& remote = "") {
        // Clearing the save first lets one test call this several times: the case loop below would
        // otherwise start its second case on values stored by the first.
        std::filesystem::remove_all(dir / "save");
        prepareStore(dir / "save", fill);
        writeFile(dir / "script.json", steps);
        tv::AppOptions options = inProcessRun(dir, kPlayWorld);
        if (!remote.empty()) {
            writeFile(dir / "remote.json", remote);
            options.remoteConfig = (dir / "remote.json").string();
        }
        options.dumpState = (dir / "end.json").string();
        {
            tv::Application app(options);
            EXPECT_EQ(app.startHeadless(), 0);
            // The loop ends when the script is done or just before frame 3600, a minute at 60
            // frames a second, so a script that never finishes cannot hang the test. Scripts here
            // wait at least 2 seconds, so frame 60 is reached and the event runs.
            for (int frame = 1; !app.scriptDone() && frame < 60 * 60; ++frame) {
                app.runHeadlessFrame();
                if (frame == kEventFrame) {
                    auto* game = findActive<tv::GameController>(app.engine());
                    auto* ui = findActive<tv::UiController>(app.engine());
                    // A fatal assertion cannot be used in a function that returns a value, so the
                    // check is non-fatal and the condition after it guards the references.
                    EXPECT_TRUE(game && ui);
                    if (game && ui)
                        event(*game, *ui);
                }
            }
            EXPECT_EQ(app.scriptError(), "");
            // The dump is taken while the application still exists, because it reads the live
            // engine; the file is read back only after the scope has destroyed it.
            EXPECT_TRUE(app.engine().stateDump().write(options.dumpState));
        }
        return readJson(dir / "end.json");
    }

    // Ends the level by calling the win check directly, so the result does not depend on the car
    // being driven to a parking spot.
    static void park(tv::GameController& game, tv::UiController&) { game.Wincheck(); }
    // A crash takes two calls, the loss on the game flow first and then its presentation on the
    // interface.
    static void crash(tv::GameController& game, tv::UiController& ui) {
        game.StaticLose();
        ui.StartLosePresentation();
    }
};

// The win menu, going on, and leaving: the reward is paid and the profile saved.
const char* const kWinAndGoOn = R"([{"wait": 3.5}, {"tap": "NextLevel"}, {"wait": 2}, {"focus": false},
    {"frames": 2}])";

TEST_F(EdgeRun, AWonLevelAtTheEdgesSaturatesInsteadOfWrapping) {
    // One row of the table: a name for failure messages, the stored values to start from, and the
    // expectations on the final dump.
    struct Case {
        const char* what;
        std::function<void(tv::PreferenceStore&)> fill;
        std::function<void(const nlohmann::json&)> check;
    };
    const Case cases[] = {
        {"money just below the limit",
         [](tv::PreferenceStore& s) {
             // This is 47 below INT_MAX, so the 100 paid for a win would give 2147483700, which
             // does not fit in an int. The sum has to stop at 2147483647.
             s.setInt("Money", 2147483600);
             s.setInt("UnlockCarIndex", -1);
         },
         [](const nlohmann::json& d) {
             EXPECT_EQ(d["profile"]["Money"], INT_MAX);
             EXPECT_EQ(d["store"]["Money"], INT_MAX);
             EXPECT_EQ(d["texts"]["MoneyText"], "2.1B");
         }},
        {"counters at the 32-bit limits",
         [](tv::PreferenceStore& s) {
             // The counters start where adding one would overflow.
             s.setInt("Lvl", INT_MAX);
             s.setInt("RecordLvl", INT_MAX);
             s.setInt("LvlInter", INT_MAX);
             s.setInt("LvlReward", INT_MAX);
             // Place is tried at the opposite end from the other counters, where subtracting would
             // wrap.
             s.setInt("Place", INT_MIN);
             s.setInt("Tickets", INT_MAX);
             s.setInt("UnlockCarIndex", -1);
         },
         [](const nlohmann::json& d) {
             EXPECT_EQ(d["profile"]["Lvl"], tv::limits::kMaxLevel);
             EXPECT_EQ(d["profile"]["LvlInter"], tv::limits::kMaxCounter);
             EXPECT_EQ(d["profile"]["Place"], tv::limits::kMinPlace);
             EXPECT_EQ(d["store"]["Lvl"], tv::limits::kMaxLevel);
             // Tickets is expected back unchanged at INT_MAX, while the level is expected to be
             // cut to kMaxLevel in both the profile and the store.
             EXPECT_EQ(d["store"]["Tickets"], INT_MAX);
         }},
    };
    for (const Case& c : cases) {
        // Both cases share the same code below, so the trace is what tells which one failed.
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        const nlohmann::json end = run(c.fill, kWinAndGoOn, park);
        ::testing::internal::GetCapturedStderr();
        c.check(end);
    }
}

TEST_F(EdgeRun, TheLevelNumberShownPastTheLastLevelDoesNotWrap) {
    ::testing::internal::CaptureStderr();
    // The event does nothing here, so the level is neither won nor lost and only the label set up
    // by the start is tested. Adding one to INT_MAX would give a negative number; the label has to
    // stay at a bounded one.
    const nlohmann::json end = run([](tv::PreferenceStore& s) { s.setInt("Lvl", INT_MAX); },
                                   R"([{"wait": 2}])", [](tv::GameController&, tv::UiController&) {});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(end["texts"]["LevelTxt"], "LEVEL 100001");
}

TEST_F(EdgeRun, ACrashFromAHeartCountBelowZeroTakesNothing) {
    ::testing::internal::CaptureStderr();
    // Subtracting a heart from INT_MIN would overflow. The script ends with a focus loss, which
    // saves the profile, so the store can be checked as well as the profile.
    const nlohmann::json end = run([](tv::PreferenceStore& s) { s.setInt("Hearts", INT_MIN); },
                                   R"([{"wait": 3}, {"focus": false}])", crash);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(end["profile"]["Hearts"], 0);
    EXPECT_EQ(end["store"]["Hearts"], 0);
    EXPECT_EQ(end["texts"]["HeartsValueTxt"], "0 / 5");
}

TEST_F(EdgeRun, HostileRemoteValuesNeitherTakeNorMakeMoney) {
    // Each value is chosen to do harm if used as it stands: a negative reward would take money,
    // subtracting a negative cost would add it, and the sequence names levels that do not exist.
    const std::string remote =
        R"({"I_ECONOMY_LEVEL_REWARD_DEFAULT": -1000, "I_ECONOMY_CANCEL_MOVE_COST": -2147483648,
        "I_ECONOMY_HEARTS_RECOVERY_TIME_SECONDS": -2147483648, "S_LEVELS_SEQUENCE": "99,-5,2147483647"})";
    ::testing::internal::CaptureStderr();
    const nlohmann::json end = run(
        [](tv::PreferenceStore& s) {
            s.setInt("Money", 40);
            s.setInt("UnlockCarIndex", -1);
            // Three hearts out of five leave the recovery time something to act on.
            s.setInt("Hearts", 3);
        },
        kWinAndGoOn, park, remote);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The three numbers come out as 100, 50 and 600 in place of the negative ones sent.
    EXPECT_EQ(end["config"]["LevelReward"], 100);
    EXPECT_EQ(end["config"]["OtmenaHodaCost"], 50);
    EXPECT_EQ(end["config"]["HeartsSpawnTime"], 600);
    // Only the catalogue's levels are named.
    const size_t levels =
        readJson(std::filesystem::path(TARVELLO_SOURCE_DATA_DIR) / "catalogue.json")["levels"].size();
    // Reading the entry as size_t turns a negative index into a huge number, so this one
    // comparison catches both ends of the range.
    for (const auto& entry : end["config"]["LevelsSequence"])
        EXPECT_LT(entry.get<size_t>(), levels);
    // The 40 from the store plus the reward of 100; neither the -1000 nor the negative cost has
    // touched it.
    EXPECT_EQ(end["profile"]["Money"], 140);
    EXPECT_NE(said.find("\"I_ECONOMY_CANCEL_MOVE_COST\" = -2147483648 is outside [0, 1000000]"),
              std::string::npos)
        << said;
    // The sequence is refused as a whole string, and the message quotes it in full.
    EXPECT_NE(said.find("S_LEVELS_SEQUENCE \"99,-5,2147483647\" is refused"), std::string::npos) << said;
}

} // namespace
