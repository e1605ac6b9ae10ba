#include "RunTarvello.h"
#include "app/Script.h"

#include <gtest/gtest.h>

using namespace tvtest;

TEST(ScriptParse, AcceptsEveryStepKind) {
    const auto r =
        tv::parseScript(R"([{"wait": 0.5}, {"frames": 3}, {"press": [10, 20]}, {"drag": [30.5, 20]},
        {"release": [30, 20]}, {"tap": "Play"}, {"focus": false}, {"advance_clock": -3600},
        {"dump": "a.json"}, {"screenshot": "a.png"}])");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.steps.size(), 10u);
    EXPECT_EQ(r.steps[3].kind, tv::ScriptStep::Kind::Drag);
    EXPECT_FLOAT_EQ(r.steps[3].point.x, 30.5f);
    EXPECT_EQ(r.steps[5].text, "Play");
    EXPECT_FALSE(r.steps[6].flag);
    EXPECT_DOUBLE_EQ(r.steps[7].number, -3600.0);
}

TEST(ScriptParse, RefusesBadScriptsNamingTheStep) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"wait": 1})", "a script is a JSON array of steps"},
        {R"([{"wait": 1}, {"jump": 2}])", "step 1: unknown step \"jump\""},
        {R"([{"wait": -1}])", "step 0: \"wait\" wants seconds, a number of 0 or more"},
        {R"([{"frames": 1.5}])", "step 0: \"frames\" wants a whole number of frames, 0 or more"},
        {R"([{"press": [1]}])", "step 0: \"press\" wants [x, y] in screen pixels"},
        {R"([{"drag": ["a", 2]}])", "step 0: \"drag\" wants [x, y] in screen pixels"},
        {R"([{"tap": ""}])", "step 0: \"tap\" wants a non-empty text"},
        {R"([{"focus": 1}])", "step 0: \"focus\" wants true or false"},
        {R"([{"wait": 1, "frames": 2}])", "step 0: a step has exactly one key, this one has 2"},
        {R"([3])", "step 0: a step is an object with one key"},
    };
    for (const Case& c : cases) {
        const auto r = tv::parseScript(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        EXPECT_TRUE(r.steps.empty());
    }
}

struct RunnerFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-runner"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(RunnerFixture, MalformedScriptIsRefusedBeforeAnythingRuns) {
    writeFile(dir / "script.json", R"([{"dump": "early.json"}, {"wait": "soon"}])");
    const RunResult r = runTarvello(
        {"--headless", "--save-dir", (dir / "save").string(), "--script", (dir / "script.json").string()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("step 1"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists("early.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "save" / "prefs.sqlite")) << "nothing ran";
}

TEST_F(RunnerFixture, SaveDirectoryIsCreatedOrRefused) {
    const auto nested = dir / "a" / "b" / "save";
    RunResult r = runTarvello({"--headless", "--save-dir", nested.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.sqlite"));

    writeFile(dir / "file", "x");
    r = runTarvello({"--headless", "--save-dir", (dir / "file" / "save").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("error:"), std::string::npos) << r.output;
}

TEST_F(RunnerFixture, WaitsFramesAndClockJumpsShowInTheDump) {
    writeFile(dir / "script.json", R"([{"wait": 1.0}, {"dump": ")" + (dir / "one.json").string() +
                                       R"("}, {"frames": 30}, {"advance_clock": 3600}, {"dump": ")" +
                                       (dir / "two.json").string() + R"("}])");
    // 12/23/2026 2:05:09 PM in UTC.
    const RunResult r = runTarvello({"--headless", "--save-dir", (dir / "save").string(), "--clock",
                                     "1798034709", "--script", (dir / "script.json").string(), "--seconds",
                                     "0.5", "--dump-state", (dir / "end.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto one = readJson(dir / "one.json");
    const auto two = readJson(dir / "two.json");
    const auto end = readJson(dir / "end.json");
    EXPECT_NEAR(one["game_time"].get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(two["game_time"].get<double>(), 1.5, 1e-6);
    EXPECT_NEAR(end["game_time"].get<double>(), 2.0, 1e-6);
    EXPECT_EQ(two["clock"]["epoch"].get<long long>() - one["clock"]["epoch"].get<long long>(), 3600);
    EXPECT_EQ(one["world"], 0);
    for (const char* section : {"clock", "store", "haptics", "routines", "objects", "world", "game_time"})
        EXPECT_TRUE(end.contains(section)) << section;
}

TEST_F(RunnerFixture, IdenticalRunsGiveIdenticalDumps) {
    writeFile(dir / "script.json", R"([{"wait": 0.5}, {"press": [270, 480]}, {"drag": [320, 480]},
        {"release": [320, 480]}, {"focus": false}, {"advance_clock": 120}, {"focus": true}, {"wait": 1}])");
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        const auto save = dir / ("save" + std::to_string(run));
        const auto out = dir / ("dump" + std::to_string(run) + ".json");
        for (int world = 0; world < 4; ++world) {
            const RunResult r =
                runTarvello({"--headless", "--world", std::to_string(world), "--save-dir", save.string(),
                             "--seed", "7", "--clock", "1798034709", "--script",
                             (dir / "script.json").string(), "--dump-state", out.string()});
            ASSERT_EQ(r.exitCode, 0) << r.output;
            dumps[run] += readFile(out);
        }
    }
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}
