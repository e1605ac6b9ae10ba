/*
 * Runs the game headless as a separate process and checks the JSON it leaves behind. A test may
 * first fill a store in a save directory, then plays a script against it with a fixed clock, and
 * reads back the dumps that the script's steps wrote. What one run hands to the next passes
 * through the save directory, so tests reuse a directory to imitate a restart and take separate
 * ones to keep runs independent. The cases follow hearts, the reminder and stored values through
 * starting, losing focus and returning.
 */
#include "RunTarvello.h"

#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/LocalClock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tvtest;

namespace {

// 12/23/2026 2:05:09 PM in UTC.
constexpr int64_t kClock = 1798034709;

struct SpineRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-spine"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs a world with a script; dumps are named in the script relative to dir.
    RunResult run(const std::filesystem::path& save, int world, const std::string& script) {
        // Each run overwrites the same script file, which is fine because runs follow one another.
        // The save directory is a separate argument, so the caller decides whether state carries
        // over.
        writeFile(dir / "script.json", script);
        return runTarvello({"--headless", "--world", std::to_string(world), "--save-dir", save.string(),
                            "--clock", std::to_string(kClock), "--script", (dir / "script.json").string()});
    }
    // Builds one script step as JSON text: "w.json" becomes {"dump": "<dir>/w.json"}. The path is
    // pasted in without escaping, so names must hold no quotes or backslashes.
    std::string dumpStep(const std::string& name) {
        return R"({"dump": ")" + (dir / name).string() + R"("})";
    }
};

TEST_F(SpineRun, EveryWorldStartsAndLoadsTheProfile) {
    // Every world with a build index.
    for (int world = 0; world < 5; ++world) {
        SCOPED_TRACE(world);
        // A store of its own for each world, so the five hearts expected below come from a fresh
        // start and not from what an earlier world saved.
        const auto save = dir / ("save" + std::to_string(world));
        const RunResult r = run(save, world, "[{\"frames\": 2}, " + dumpStep("w.json") + "]");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json d = readJson(dir / "w.json");
        EXPECT_EQ(d["world"], world);
        EXPECT_EQ(d["profile"]["Hearts"], 5);
        EXPECT_EQ(d["config"]["HeartsSpawnTime"], 600);
        // Checks both directions: the section must be present in world 2 and absent from the other
        // four.
        EXPECT_EQ(d.contains("game"), world == 2);
    }
}

TEST_F(SpineRun, LeavingSchedulesTheReminderAndReturningCatchesUp) {
    const auto save = dir / "save";
    // The last session ends exactly at the run's clock, so no time away is credited at the start
    // and the 100 seconds are intact when the timer begins.
    prepareStore(save, [](tv::PreferenceStore& s) {
        s.setInt("Hearts", 2);
        s.setInt("HeartsTime", 100);
        s.setString("LastSessionTime", tv::formatDateTime(kClock));
    });
    // The first dump must come before the clock jumps, while the reminder is still pending; the
    // second comes after focus returns, when it must be gone.
    const RunResult r =
        run(save, 1,
            "[{\"frames\": 2}, {\"focus\": false}, " + dumpStep("away.json") +
                ", {\"advance_clock\": 1000}, {\"focus\": true}, " + dumpStep("back.json") + "]");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const nlohmann::json away = readJson(dir / "away.json");
    ASSERT_EQ(away["notifications"].size(), 1u);
    const nlohmann::json& n = away["notifications"][0];
    EXPECT_EQ(n["channel"], "default");
    EXPECT_EQ(n["title"], "Hearts restored!");
    EXPECT_EQ(n["text"], "Tarvello is waiting for you!");
    // What is left of this heart's period plus two more periods.
    const int64_t left = away["store"]["HeartsTime"].get<int64_t>();
    EXPECT_EQ(left, 99) << "the timer has ticked once since the start";
    const int64_t now = away["clock"]["epoch"].get<int64_t>();
    // Three of five hearts are missing: the first needs the 99 s left and the other two 600 s
    // each, so the reminder is due 1299 s after the dumped clock.
    EXPECT_EQ(n["fire_time"].get<int64_t>(), now + left + 2 * 600);
    EXPECT_EQ(n["fire_time_text"], tv::formatDateTime(now + left + 1200));
    EXPECT_EQ(away["store"]["LastSessionTime"], away["clock"]["text"]);

    const nlohmann::json back = readJson(dir / "back.json");
    EXPECT_TRUE(back["notifications"].empty());
    // 1000 s away: one heart from the loop, one from the 99 s left; 200 s to the next.
    EXPECT_EQ(back["profile"]["Hearts"], 4);
    EXPECT_NE(std::find(back["routines"].begin(), back["routines"].end(), "TimerIE"), back["routines"].end());
    EXPECT_TRUE(tv::parseDateTime(back["store"]["LastSessionTime"].get<std::string>()).has_value());
}

TEST_F(SpineRun, ReminderIsKeptInTheSaveDirectoryUntilTheNextStart) {
    const auto save = dir / "save";
    prepareStore(save, [](tv::PreferenceStore& s) { s.setInt("Hearts", 4); });
    // The script ends with focus lost, so the file read next is what remains after the process has
    // exited.
    RunResult r = run(save, 0, "[{\"frames\": 2}, {\"focus\": false}]");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json file = readJson(save / "notifications.json");
    ASSERT_EQ(file["notifications"].size(), 1u);
    EXPECT_EQ(file["notifications"][0]["title"], "Hearts restored!");

    // Starting again is coming back: the reminder goes, and leaving again
    // schedules one in its place, never a second beside it.
    r = run(save, 0, "[{\"frames\": 2}, " + dumpStep("next.json") + ", {\"focus\": false}]");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readJson(dir / "next.json")["notifications"].size(), 0u);
    EXPECT_EQ(readJson(save / "notifications.json")["notifications"].size(), 1u);
}

TEST_F(SpineRun, BadStoredValuesTakeTheDefaults) {
    struct Case {
        const char* name;
        std::function<void(tv::PreferenceStore&)> fill;
        int hearts;
    };
    // Text stored under Hearts falls back to the full five, while a bad session time or timer must
    // leave the valid Hearts value as it was.
    const Case cases[] = {
        {"hearts as text", [](tv::PreferenceStore& s) { s.setString("Hearts", "lots"); }, 5},
        {"garbage session time",
         [](tv::PreferenceStore& s) {
             s.setInt("Hearts", 2);
             s.setInt("HeartsTime", 100);
             s.setString("LastSessionTime", "garbage");
         },
         2},
        {"timer as text",
         [](tv::PreferenceStore& s) {
             s.setInt("Hearts", 1);
             s.setString("HeartsTime", "soon");
         },
         1},
    };
    for (const Case& c : cases) {
        for (int world : {0, 2}) {
            SCOPED_TRACE(testing::Message() << c.name << " in world " << world);
            // Every pairing of case and world gets its own store; bad.json is shared, but it is
            // read before the next run replaces it.
            const auto save = dir / (std::string(c.name) + std::to_string(world));
            prepareStore(save, c.fill);
            const RunResult r = run(save, world, "[{\"frames\": 2}, " + dumpStep("bad.json") + "]");
            ASSERT_EQ(r.exitCode, 0) << r.output;
            const nlohmann::json d = readJson(dir / "bad.json");
            EXPECT_EQ(d["profile"]["Hearts"], c.hearts);
        }
    }
}

TEST_F(SpineRun, IdenticalRunsGiveIdenticalDumps) {
    const std::string script = "[{\"frames\": 30}, {\"focus\": false}, {\"advance_clock\": 700}, "
                               "{\"focus\": true}, {\"wait\": 1.5}, " +
                               dumpStep("run.json") + "]";
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const auto save = dir / ("save" + std::to_string(i));
        // The session ended 50 s before the start and the script adds 700 s away, 750 in all.
        // Hearts fall due after 30 s and 630 s, the next only at 1230 s, so one heart becomes
        // three.
        prepareStore(save, [](tv::PreferenceStore& s) {
            s.setInt("Hearts", 1);
            s.setInt("HeartsTime", 30);
            s.setString("LastSessionTime", tv::formatDateTime(kClock - 50));
        });
        const RunResult r = run(save, 2, script);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // Both runs dump to the same path, so the text is kept here before the second run
        // overwrites it.
        dumps[i] = readFile(dir / "run.json");
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    const nlohmann::json d = nlohmann::json::parse(dumps[0]);
    EXPECT_EQ(d["profile"]["Hearts"], 3);
    ASSERT_GE(d["analytics"].size(), 2u);
    EXPECT_EQ(d["analytics"][0]["event"], "level_started");
    EXPECT_EQ(d["analytics"][0]["level"], 1);
    EXPECT_EQ(d["analytics"][1]["event"], "gameplay_started");
    EXPECT_EQ(d["game"]["MoveCount"], 0);
    EXPECT_EQ(d["game"]["Lose"], false);
}

} // namespace
