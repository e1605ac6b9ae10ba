// The real program under input no player or tool should give it: command
// lines it cannot take, files it cannot write, drags far beyond the screen.
// Each ends as docs/automation.md says, and the game's state stays sound.

#include "RunTarvello.h"
#include "platform/EnvGuard.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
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

// Every refused command line exits with 2 and says why in one line, with the
// program's one error prefix; options stand before or after a subcommand.
TEST_F(HostileRun, EveryRefusedCommandLineExitsWithTwoAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says; // for exit 2: the one line, after "tarvello: error: "
    };
    const Case cases[] = {
        {{"--world", "7"}, 2, "--world: expected a whole number from 0 to 4, got \"7\""},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"stray"}, 2, "unexpected argument stray"},
        {{"--level", "1", "--level", "2"}, 2, "--level: given more than once"},
        {{"--headless"}, 2, "--headless: given more than once"},
        {{"--level", "100001"}, 2, "--level: expected a whole number from 0 to 100000, got \"100001\""},
        {{"--level", "100000", "--seconds", "0"}, 0, ""},
        {{"--clock", "1e3"}, 2, "--clock: expected a whole number from -62135510400 to 253402214400"},
        {{"--clock", "9223372036854775807"}, 2, "--clock: expected a whole number"},
        {{"--clock", "-9223372036854775807"}, 2, "--clock: expected a whole number"},
        {{"--seconds", "-1"}, 2, "--seconds: expected a number from 0 to 1000000, got \"-1\""},
        {{"--seconds", "nan"}, 2, "--seconds: expected a number from 0 to 1000000, got \"nan\""},
        {{"--seconds", "inf"}, 2, "--seconds: expected a number from 0 to 1000000"},
        {{"--seconds", "1e6x"}, 2, "--seconds: expected a number"},
        {{"--remote-ready-after", "1000001"}, 2, "--remote-ready-after: expected a number from 0 to 1000000"},
        {{"--seed", "-1"}, 2, "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
        {{"--seed", "99999999999999999999999"},
         2,
         "--seed: expected a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551615", "--seconds", "0"}, 0, ""},
        {{"--size", "16x16x16"}, 2, "--size: expected WxH"},
        {{"--ads", "sometimes"}, 2, "--ads: expected one of available, watch, close, none, fail"},
        {{"--script", ""}, 2, "--script: needs a file"},
        {{"--data-dir", ""}, 2, "--data-dir: needs a folder"},
        {{"--dump-state", ""}, 2, "--dump-state: needs a file or -"},
        {{"--screenshot", ""}, 2, "--screenshot: needs a file"},
        {{"--remote-config", ""}, 2, "--remote-config: needs a file"},
        {{"--gallery", "--fog-demo"}, 2, "--gallery excludes --fog-demo"},
        {{"--world", "4", "--fog-demo"}, 2, "--world excludes --fog-demo"},
        {{"solve"}, 2, "--level is required"},
        {{"solve", "--level", "0", "--json", "--json"}, 2, "--json: given more than once"},
        {{"--seed", "3", "solve", "--level", "0", "--seed", "4"}, 2, "--seed: given more than once"},
        {{"levels"}, 2, "levels: expected a subcommand, check or render"},
        {{"levels", "render", "0"}, 2, "--screenshot is required"},
        {{"monkey", "--write-script", ""}, 2, "--write-script: needs a file"},
        // The program's options after the subcommand, as GNU tools take them.
        {{"solve", "--level", "0", "--seed", "3", "--size", "270x480"}, 0, ""},
        {{"levels", "check", "--level", "0", "--seed", "2", "--quiet"}, 0, ""},
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"--quiet", "--seconds", "0"}, 0, ""},
        // The clock's span ends are starts like any other.
        {{"--clock", "253402214400", "--seconds", "0"}, 0, ""},
        {{"--clock", "-62135510400", "--seconds", "0"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--save-dir", save()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const std::string& a : c.args)
            shown += "'" + a + "' ";
        const RunResult r = runTarvello(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << shown << ": " << r.output;
        if (c.exitCode == 2) {
            const std::string prefix = "tarvello: error: " + c.says;
            EXPECT_EQ(r.output.substr(0, prefix.size()), prefix) << shown;
            EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << shown << ": " << r.output;
        }
    }
}

// Warnings carry the program's one warning prefix, one line each, and
// --quiet leaves them out while errors are still told.
TEST_F(HostileRun, WarningsHaveOnePrefixAndQuietLeavesThemOut) {
    writeFile(dir / "remote.json", "{\n  \"I_X\": 1,,\n}");
    const std::vector<std::string> run{
        "--headless", "--save-dir", save(), "--remote-config", (dir / "remote.json").string(),
        "--seconds",  "0"};
    const RunResult told = runTarvello(run);
    EXPECT_EQ(told.exitCode, 0) << told.output;
    EXPECT_EQ(
        told.output,
        "tarvello: warning: remote config refused, using built-in values: " + (dir / "remote.json").string() +
            ": line 2, column 12: not valid JSON: unexpected ','; expected string literal\n");

    std::vector<std::string> quiet = run;
    quiet.push_back("--quiet");
    const RunResult silent = runTarvello(quiet);
    EXPECT_EQ(silent.exitCode, 0);
    EXPECT_EQ(silent.output, "");

    quiet.insert(quiet.end(), {"--dump-state", (dir / "no" / "such" / "d.json").string()});
    const RunResult failed = runTarvello(quiet);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.output, "tarvello: error: cannot write the state dump to " +
                                 (dir / "no" / "such" / "d.json").string() + "\n");
}

// The monkey's own files: a folder where a file is asked for is an error,
// and a run of no time still plays a frame and is judged sound.
TEST_F(HostileRun, TheMonkeyFailsWhenItsFilesCannotBeWritten) {
    const RunResult none = runTarvello({"--quiet", "monkey", "--seconds", "0"});
    EXPECT_EQ(none.exitCode, 0) << none.output;
    EXPECT_NE(none.output.find(": sound"), std::string::npos) << none.output;
    for (const char* option : {"--write-script", "--dump-state"}) {
        const RunResult r = runTarvello({"--quiet", "monkey", "--seconds", "0.5", option, dir.string()});
        EXPECT_EQ(r.exitCode, 1) << option << ": " << r.output;
        EXPECT_NE(r.output.find("tarvello: error: monkey: cannot write the "), std::string::npos) << r.output;
    }
}

// SDL and the libraries it loads keep a few blocks for good: like the
// offscreen runs, the sanitizer build checks this one for memory errors only.
using OffscreenRenderWindowRun = HostileRun;

// A display that is named but does not answer: the window cannot open, and
// the game says why and ends, rather than running unseen until killed.
TEST_F(OffscreenRenderWindowRun, AWindowThatCannotOpenIsAnErrorWithItsReason) {
    tv::test::EnvGuard display("DISPLAY", ":9999");
    tv::test::EnvGuard wayland("WAYLAND_DISPLAY", nullptr);
    tv::test::EnvGuard driver("SDL_VIDEODRIVER", nullptr);
    const RunResult r = runTarvello({"--save-dir", save(), "--seconds", "1"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(
        r.output.find("tarvello: error: cannot open the window: no display server answers at DISPLAY=:9999"),
        std::string::npos)
        << r.output;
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
