// Script steps that could not mean anything are refused before anything runs:
// a key given twice, a coordinate no float holds, a wait that never ends, a
// script file that is not a regular file of a sensible size.

#include "app/Script.h"

#include "RunTarvello.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace tvtest;

namespace {

TEST(ScriptLimits, RefusesStepsThatCannotMeanAnything) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"wait": 1}, {"press": [1, 2], "press": [3, 4]}])", "step 1: the key \"press\" appears twice"},
        {R"([{"tap": "A"}, {"tap": {"x": 1, "x": 2}}])", "step 1: the key \"x\" appears twice"},
        {R"({"wait": 1, "wait": 2})", "the key \"wait\" appears twice"},
        {R"([{"press": [1e39, 5]}])", "step 0: \"press\" wants [x, y] in screen pixels"},
        {R"([{"drag": [5, -1e300]}])", "step 0: \"drag\" wants [x, y] in screen pixels"},
        {R"([{"wait": 1e300}])", "step 0: \"wait\" wants seconds, a number from 0 to 1000000"},
        {R"([{"wait": 1000000.5}])", "step 0: \"wait\" wants seconds, a number from 0 to 1000000"},
        {R"([{"advance_clock": 1e400}])", "a number too large to hold"},
    };
    for (const Case& c : cases) {
        const tv::ScriptParseResult r = tv::parseScript(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        EXPECT_TRUE(r.steps.empty()) << c.script;
    }
    // Far off the screen is still a place a script may point at.
    const tv::ScriptParseResult far = tv::parseScript(R"([{"drag": [1e25, -50000]}, {"wait": 1000000}])");
    ASSERT_TRUE(far.ok()) << far.error;
    EXPECT_EQ(far.steps[0].point.x, 1e25f);
}

TEST(ScriptLimits, AScriptFileOfTheWrongKindIsRefusedBeforeTheRun) {
    const auto dir = makeTempDir("tarvello-script-limits");
    const auto fifo = dir / "script.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {fifo.string(), "the script file is not a regular file"},
        {"/dev/zero", "the script file is not a regular file"},
        {(dir / "absent.json").string(), "cannot read the script file"},
    };
    for (const Case& c : cases) {
        const RunResult r =
            runTarvello({"--headless", "--save-dir", (dir / "save").string(), "--script", c.script});
        EXPECT_EQ(r.exitCode, 2) << c.script << ": " << r.output;
        EXPECT_NE(r.output.find("error: script " + c.script + " refused: " + c.error), std::string::npos)
            << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "save" / "prefs.sqlite")) << "nothing has run";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
