// The real program under input no player or tool should give it: command
// lines it cannot take, files it cannot write, drags far beyond the screen.
// Each ends as docs/automation.md says, and the game's state stays sound.

#include "RunTarvello.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tvtest;

namespace {

struct HostileRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-hostile"); }
    void TearDown() override {
        ::chmod(dir.c_str(), 0700);
        std::filesystem::remove_all(dir);
    }
    std::string save() const { return (dir / "save").string(); }
};

TEST_F(HostileRun, EveryRefusedCommandLineExitsWithTwo) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {{"--world", "7"}, 2},
        {{"--bogus"}, 2},
        {{"--level", "1", "--level", "2"}, 2},
        {{"--level", "100001"}, 2},
        {{"--clock", "1e3"}, 2},
        {{"--clock", "9223372036854775807"}, 2},
        {{"--clock", "-9223372036854775807"}, 2},
        {{"--seconds", "-1"}, 2},
        {{"--seed", "-1"}, 2},
        {{"--size", "16x16x16"}, 2},
        {{"solve"}, 2},
        {{"levels"}, 2},
        {{"--help"}, 0},
        {{"--version"}, 0},
        // The clock's span ends are starts like any other.
        {{"--clock", "253402214400", "--seconds", "0"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--save-dir", save()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = runTarvello(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << ": " << r.output;
    }
}

// A run whose script or exit writes a file; its exit code and what it says.
struct WriteCase {
    const char* what;
    std::string script;
    std::vector<std::string> args;
    int exitCode;
    std::string says;
};

void expectWriteOutcomes(HostileRun& t, const std::vector<WriteCase>& cases) {
    for (const WriteCase& c : cases) {
        writeFile(t.dir / "script.json", c.script);
        std::vector<std::string> args{"--headless", "--save-dir", t.save(), "--script",
                                      (t.dir / "script.json").string()};
        if (c.args.empty())
            args.insert(args.end(), {"--dump-state", (t.dir / "final.json").string()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = runTarvello(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << ": " << r.output;
        // A failed step stops the run there: the 600 frames after it are not played.
        if (c.args.empty()) {
            EXPECT_LT(readJson(t.dir / "final.json")["frame"].get<int>(), 600) << c.what;
        }
    }
}

TEST_F(HostileRun, ADumpThatCannotBeWrittenEndsTheRunWithOne) {
    const std::string nowhere = (dir / "no" / "such" / "folder").string();
    expectWriteOutcomes(*this,
                        {{"a dump step",
                          R"([{"dump": ")" + nowhere + R"(/d.json"}, {"frames": 600}])",
                          {},
                          1,
                          "error: script: dump: the state dump was not written to " + nowhere + "/d.json"},
                         {"the dump at exit",
                          "[]",
                          {"--dump-state", nowhere + "/exit.json"},
                          1,
                          "error: cannot write the state dump to " + nowhere + "/exit.json"},
                         {"a dump that can be written",
                          R"([{"dump": ")" + (dir / "ok.json").string() + R"("}])",
                          {},
                          0,
                          ""}});
}

// It renders offscreen: the sanitizer build checks it for memory errors, not leaks.
TEST_F(HostileRun, UnusableGameDataShowsTheErrorScreenAndEndsTheRunWithOne) {
    // A copy of the data with one malformed level, and no data folder at all.
    const auto broken = dir / "data";
    std::filesystem::copy(TARVELLO_SOURCE_DATA_DIR, broken, std::filesystem::copy_options::recursive);
    const auto level = broken / "levels" / "level_003.json";
    writeFile(level, R"({"broken": )");
    struct Case {
        std::filesystem::path data;
        std::string file;
    };
    for (const Case& c :
         {Case{broken, level.string()}, Case{dir / "none", (dir / "none" / "catalogue.json").string()}}) {
        SCOPED_TRACE(c.file);
        const RunResult run = runTarvello({"--headless", "--world", "2", "--data-dir", c.data.string(),
                                           "--save-dir", (dir / "save").string(), "--seconds", "0.5",
                                           "--dump-state", (dir / "dump.json").string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        const nlohmann::json dump = readJson(dir / "dump.json");
        EXPECT_EQ(dump["texts"]["DataErrorTitle"], "THE GAME DATA CANNOT BE USED");
        const std::string reason = dump["texts"].value("DataErrorReason", "");
        EXPECT_EQ(reason.rfind(c.file, 0), 0u) << reason;
        EXPECT_NE(dump["texts"].value("DataErrorHint", "").find("--data-dir"), std::string::npos);
    }
}

using OffscreenRenderHostileRun = HostileRun;

TEST_F(OffscreenRenderHostileRun, AScreenshotStepThatCannotBeWrittenEndsTheRunWithOne) {
    const std::string nowhere = (dir / "no" / "such" / "folder").string();
    expectWriteOutcomes(*this, {{"a screenshot step",
                                 R"([{"screenshot": ")" + nowhere + R"(/s.png"}, {"frames": 600}])",
                                 {},
                                 1,
                                 "error: script: screenshot " + nowhere + "/s.png not written"},
                                {"a screenshot that can be written",
                                 R"([{"screenshot": ")" + (dir / "ok.png").string() + R"("}])",
                                 {},
                                 0,
                                 ""}});
    EXPECT_TRUE(std::filesystem::exists(dir / "ok.png"));
}

// Every number of a dump, recursively, is finite.
void expectFinite(const nlohmann::json& j, const std::string& where) {
    if (j.is_number_float()) {
        EXPECT_TRUE(std::isfinite(j.get<double>())) << where;
    }
    if (j.is_structured())
        for (const auto& [key, value] : j.items())
            expectFinite(value, where + "/" + key);
}

TEST_F(HostileRun, ADragFarBeyondTheScreenParksNothingUnderTheGroundAndLeavesNoNaN) {
    struct Case {
        const char* size;
        glm::vec2 press;
        float dragX;
    };
    // Pressed at the screen's middle, where the solver presses.
    const Case cases[] = {
        {"540x960", {270.0f, 480.0f}, 50000.0f},
        {"540x960", {270.0f, 480.0f}, -1e25f},
        {"16x16", {8.0f, 8.0f}, 1500.0f},
        {"540x960", {270.0f, 480.0f}, 3e38f},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.size) + " to " + std::to_string(c.dragX);
        const nlohmann::json press = {c.press.x, c.press.y};
        const nlohmann::json far = {c.dragX, c.press.y};
        const nlohmann::json script = {{{"wait", 1.5}}, {{"press", press}}, {{"drag", far}},
                                       {{"drag", far}}, {{"release", far}}, {{"wait", 6}}};
        writeFile(dir / "script.json", script.dump());
        const RunResult r =
            runTarvello({"--headless", "--world", "2", "--level", "0", "--size", c.size, "--save-dir",
                         (dir / where).string(), "--script", (dir / "script.json").string(), "--dump-state",
                         (dir / "dump.json").string()});
        ASSERT_EQ(r.exitCode, 0) << where << ": " << r.output;
        const nlohmann::json dump = readJson(dir / "dump.json");
        expectFinite(dump, "");
        // The dump writes a NaN as null: the follower's numbers are all there.
        const nlohmann::json& folower = dump["game"]["folower"];
        EXPECT_TRUE(folower["Position"].is_number() && folower["Speed"].is_number()) << where << folower;
        for (const auto& car : dump["game"]["player_cars"]) {
            const auto& p = car["position"];
            // Level 0's lot is 20 m by 34 m on the ground.
            EXPECT_LT(std::abs(p[0].get<double>()), 11.0) << where;
            EXPECT_LT(std::abs(p[2].get<double>()), 18.0) << where;
            EXPECT_GT(p[1].get<double>(), -1.0) << where;
        }
    }
}

} // namespace
