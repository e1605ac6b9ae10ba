/*
 * Checks script handling at three levels: the parser on literal JSON, a ScriptRunner inside an
 * in-process Engine, and the whole program started with arguments. The timing and key tests parse
 * a script, add a runner to an engine as a module, step it a sixtieth of a second at a time and
 * compare frame counts or key states. The RunnerFixture tests go through files instead: each
 * writes into its own temporary folder, runs the program to its end and compares exit code,
 * output, files and state dumps.
 */
#include "RunTarvello.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace tvtest;

TEST(ScriptParse, AcceptsEveryStepKind) {
    const auto r =
        tv::parseScript(R"([{"wait": 0.5}, {"frames": 3}, {"press": [10, 20]}, {"drag": [30.5, 20]},
        {"release": [30, 20]}, {"tap": "Play"}, {"focus": false}, {"advance_clock": -3600},
        {"dump": "a.json"}, {"screenshot": "a.png"}, {"key_down": "Space"}, {"key_up": "Left"}])");
    ASSERT_TRUE(r.ok()) << r.error;
    // Asserted rather than expected, because the checks below index up to step 11 and would read
    // past the end of a shorter vector.
    ASSERT_EQ(r.steps.size(), 12u);
    EXPECT_EQ(r.steps[3].kind, tv::ScriptStep::Kind::Drag);
    EXPECT_FLOAT_EQ(r.steps[3].point.x, 30.5f);
    EXPECT_EQ(r.steps[5].text, "Play");
    EXPECT_FALSE(r.steps[6].flag);
    EXPECT_DOUBLE_EQ(r.steps[7].number, -3600.0);
    EXPECT_EQ(r.steps[10].kind, tv::ScriptStep::Kind::KeyDown);
    // The key name has become a key code, in the same number field that holds the seconds of the
    // advance_clock step.
    EXPECT_EQ(r.steps[10].number, tv::Input::kKeySpace);
    EXPECT_EQ(r.steps[11].kind, tv::ScriptStep::Kind::KeyUp);
    EXPECT_EQ(r.steps[11].number, tv::Input::kKeyLeft);
}

// The whole message is compared, so rewording one means changing it here too. Steps are counted
// from 0, lines and columns from 1: in the second case the stray brace is the eleventh character
// of the second line.
TEST(ScriptParse, RefusesBadScriptsNamingTheStep) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"{", "line 1, column 2: not valid JSON: unexpected end of input; expected string literal"},
        {"[{\"wait\": 1},\n {\"wait\": }]",
         "line 2, column 11: not valid JSON: unexpected '}'; expected '[', '{', or a literal"},
        {R"({"wait": 1})", "a script is a JSON array of steps"},
        {R"([{"wait": 1}, {"jump": 2}])", "step 1: unknown step \"jump\""},
        {R"([{"wait": -1}])", "step 0: \"wait\" wants seconds, a number from 0 to 1000000"},
        {R"([{"frames": 1.5}])", "step 0: \"frames\" wants a whole number of frames, 0 or more"},
        {R"([{"press": [1]}])", "step 0: \"press\" wants [x, y] in screen pixels"},
        {R"([{"drag": ["a", 2]}])", "step 0: \"drag\" wants [x, y] in screen pixels"},
        {R"([{"tap": ""}])", "step 0: \"tap\" wants a non-empty text"},
        {R"([{"focus": 1}])", "step 0: \"focus\" wants true or false"},
        {R"([{"key_down": "F5"}])",
         "step 0: \"key_down\" wants a key name: Up, Down, Left, Right, W, A, S, D, Space or Escape"},
        {R"([{"key_up": 82}])",
         "step 0: \"key_up\" wants a key name: Up, Down, Left, Right, W, A, S, D, Space or Escape"},
        {R"([{"wait": 1, "frames": 2}])", "step 0: a step has exactly one key, this one has 2"},
        {R"([3])", "step 0: a step is an object with one key"},
    };
    for (const Case& c : cases) {
        const auto r = tv::parseScript(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        // A refused script gives no steps at all, even when those before the bad one were good, as
        // the wait before "jump" is.
        EXPECT_TRUE(r.steps.empty());
    }
}

namespace {

// Plays the steps in an engine with an empty world, after headStart frames,
// and gives the frame of each dump step by its name; an error for a step
// that could not be carried out or a script that never ends.
std::map<std::string, long long> dumpFrames(const std::vector<tv::ScriptStep>& steps, long long headStart,
                                            std::string* error, long long* framesRun = nullptr) {
    tv::Engine engine;
    // The builder adds nothing to the world, so what a tap can find comes from the findVisible
    // hook alone.
    engine.registerWorld(0, [](tv::World&) {});
    engine.loadWorldNow(0);
    // These frames pass before the runner is added, so the script still begins at its first step,
    // only at a later frame count.
    for (long long i = 0; i < headStart; ++i)
        engine.runFrame(1.0 / 60.0);
    std::map<std::string, long long> frameOf;
    tv::ScriptHooks hooks;
    // No file is written: the dump's name becomes the key and the current frame its value. A name
    // used twice would keep only the later frame, so a script needs a different name for each
    // dump.
    hooks.dump = [&](const std::string& name) {
        frameOf[name] = engine.frameCount();
        return true;
    };
    // "Play" is the one name that can be tapped, a box from (10, 10) to (110, 50); any other name
    // counts as not visible.
    hooks.findVisible = [](tv::World&, const std::string& name) -> std::optional<tv::ScreenRect> {
        if (name == "Play")
            return tv::ScreenRect::fromXywh(10, 10, 100, 40);
        return std::nullopt;
    };
    tv::ScriptRunner runner(steps, hooks);
    // The engine gets the address of a local that is destroyed before the engine is, which is why
    // the runner is removed again before returning.
    engine.addModule(&runner);
    // The guard turns a script that would not end into a failure. 100000 frames are about 28
    // minutes of game time, far above the 726 frames of the longest script played here.
    for (int guard = 0; !runner.finished() && runner.error().empty() && guard < 100000; ++guard)
        engine.runFrame(1.0 / 60.0);
    *error = runner.finished() ? runner.error() : "the script never ended";
    if (framesRun)
        *framesRun = engine.frameCount() - headStart;
    engine.removeModule(&runner);
    return frameOf;
}

} // namespace

// Every step of a script takes the frames it is documented to take, whatever
// came before it: each step is followed by a dump that notes its frame.
TEST(ScriptTiming, EveryStepTakesItsFramesWhateverCameBefore) {
    // frames is the distance from the dump before the step to the dump after it. A press costs 1,
    // while 0 means the next step runs in the same frame, as after a key_down.
    struct Case {
        const char* step;
        long long frames;
    };
    const Case cases[] = {
        {R"({"wait": 0.5})", 30},
        {R"({"wait": 0.5})", 30},
        {R"({"wait": 0.016666666666666666})", 1},
        {R"({"wait": 1})", 60},
        {R"({"frames": 7})", 7},
        {R"({"wait": 2.25})", 135},
        {R"({"press": [100, 200]})", 1},
        {R"({"wait": 0.5})", 30},
        {R"({"drag": [120, 200]})", 1},
        {R"({"wait": 0.016666666666666666})", 1},
        {R"({"release": [120, 200]})", 1},
        {R"({"wait": 1})", 60},
        {R"({"tap": "Play"})", 2},
        {R"({"wait": 2.25})", 135},
        {R"({"tap": "Play"})", 2},
        {R"({"wait": 0.5})", 30},
        // s * 60 a whole number that the sum of frame steps only nears.
        {R"({"wait": 0.1})", 6},
        {R"({"wait": 0.35})", 21},
        {R"({"wait": 0.7})", 42},
        {R"({"wait": 1.15})", 69},
        // A part of a frame is a whole frame more.
        {R"({"wait": 0.51})", 31},
        {R"({"wait": 0.001})", 1},
        {R"({"wait": 0})", 0},
        {R"({"focus": false})", 0},
        {R"({"key_down": "Up"})", 0},
        {R"({"key_up": "Up"})", 0},
        {R"({"wait": 0.5})", 30},
    };
    // Builds start, step, dump "0", step, dump "1" and so on. The dumps take no frames themselves,
    // so two neighbouring ones differ by exactly the step between them.
    std::string text = R"([{"dump": "start"})";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += std::string(", ") + cases[i].step + R"(, {"dump": ")" + std::to_string(i) + R"("})";
    text += "]";
    const tv::ScriptParseResult script = tv::parseScript(text);
    ASSERT_TRUE(script.ok()) << script.error;

    // Played from the start of a run, and after two hours of game time, when
    // the running sum of frame steps has gathered its rounding.
    for (const long long headStart : {0LL, 60LL * 3600 * 2}) {
        std::string error;
        std::map<std::string, long long> frameOf = dumpFrames(script.steps, headStart, &error);
        ASSERT_EQ(error, "");
        // One dump for each case plus "start". Checked before the lookups below, because
        // operator[] would quietly give frame 0 for a dump that was missing.
        ASSERT_EQ(frameOf.size(), std::size(cases) + 1);
        long long before = frameOf["start"];
        EXPECT_EQ(before, headStart + 1) << "the first step runs in the runner's first frame";
        for (size_t i = 0; i < std::size(cases); ++i) {
            const long long at = frameOf[std::to_string(i)];
            // Measured from the previous dump and not from the start, so a step that is a frame
            // off fails alone instead of shifting all the later ones.
            EXPECT_EQ(at - before, cases[i].frames)
                << "step " << i << " " << cases[i].step << " after " << headStart << " frames";
            before = at;
        }
    }
}

// A script is over with the last frame its last step takes: a run that ends
// on a wait has run exactly that wait's frames, the first wait as any other.
TEST(ScriptTiming, AScriptEndsWithTheLastFrameOfItsLastStep) {
    struct Case {
        const char* script;
        long long frames;
    };
    const Case cases[] = {
        {R"([{"wait": 0.5}])", 30}, {R"([{"wait": 0.5}, {"wait": 0.5}])", 60},   {R"([{"wait": 0.51}])", 31},
        {R"([{"frames": 5}])", 5},  {R"([{"press": [1, 1]}, {"wait": 1}])", 61}, {R"([{"tap": "Play"}])", 2},
    };
    for (const Case& c : cases) {
        const tv::ScriptParseResult script = tv::parseScript(c.script);
        ASSERT_TRUE(script.ok()) << script.error;
        std::string error;
        long long frames = 0;
        dumpFrames(script.steps, 0, &error, &frames);
        EXPECT_EQ(error, "") << c.script;
        // dumpFrames stops after the first frame that leaves the runner finished, so a runner
        // noticing its end a frame late would give 31 for the half-second wait. A press and a
        // one-second wait make 1 + 60 = 61.
        EXPECT_EQ(frames, c.frames) << c.script;
    }
}

// A key is held from the frame of its down step to the frame of its up step,
// and counts as pressed in the first of them only.
TEST(ScriptKeys, AKeyIsHeldFromItsDownStepToItsUpStep) {
    const tv::ScriptParseResult script = tv::parseScript(
        R"([{"key_down": "Up"}, {"key_down": "Space"}, {"frames": 3}, {"key_up": "Up"}, {"frames": 2}])");
    ASSERT_TRUE(script.ok()) << script.error;
    tv::Engine engine;
    engine.registerWorld(0, [](tv::World&) {});
    engine.loadWorldNow(0);
    tv::ScriptRunner runner(script.steps, {});
    engine.addModule(&runner);
    std::string held, pressed;
    // The script lasts 3 + 2 = 5 frames. The sixth shows that a key without an up step stays held
    // once the script is over.
    for (int frame = 0; frame < 6; ++frame) {
        engine.runFrame(1.0 / 60.0);
        // Two characters a frame, Up and then Space: "US" for frames 1 to 3, then ".S" from frame
        // 4, where the up step runs.
        held += engine.input().keyHeld(tv::Input::kKeyUp) ? 'U' : '.';
        held += engine.input().keyHeld(tv::Input::kKeySpace) ? 'S' : '.';
        pressed += engine.input().keyPressed(tv::Input::kKeyUp) ? 'U' : '.';
    }
    engine.removeModule(&runner);
    EXPECT_EQ(held, "USUSUS.S.S.S") << "Space was never let go";
    EXPECT_EQ(pressed, "U.....");
    EXPECT_TRUE(runner.finished());
}

struct RunnerFixture : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-runner"); }
    // Also runs after a failed assertion, so a failing test leaves no folder behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// Step 0 is a good dump and only step 1 is wrong, so a program that parsed while playing would
// already have written early.json.
TEST_F(RunnerFixture, MalformedScriptIsRefusedBeforeAnythingRuns) {
    writeFile(dir / "script.json", R"([{"dump": "early.json"}, {"wait": "soon"}])");
    const RunResult r = runTarvello(
        {"--headless", "--save-dir", (dir / "save").string(), "--script", (dir / "script.json").string()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("step 1"), std::string::npos) << r.output;
    // The script names a bare relative path, so the file is looked for in the working directory
    // and not in the test's folder.
    EXPECT_FALSE(std::filesystem::exists("early.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "save" / "prefs.sqlite")) << "nothing ran";
}

TEST_F(RunnerFixture, SaveDirectoryIsCreatedOrRefused) {
    // Three missing levels, so making only the last folder would not be enough.
    const auto nested = dir / "a" / "b" / "save";
    RunResult r = runTarvello({"--headless", "--save-dir", nested.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.sqlite"));

    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the test runs with.
    writeFile(dir / "file", "x");
    r = runTarvello({"--headless", "--save-dir", (dir / "file" / "save").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("error:"), std::string::npos) << r.output;
}

TEST_F(RunnerFixture, WaitsFramesAndClockJumpsShowInTheDump) {
    // The paths are pasted into the JSON unescaped, which holds as long as the temporary folder's
    // path has no quote or backslash.
    writeFile(dir / "script.json", R"([{"dump": ")" + (dir / "zero.json").string() + R"("}, {"wait": 1.0},
        {"dump": ")" + (dir / "one.json").string() +
                                       R"("}, {"frames": 30}, {"advance_clock": 3600},
        {"dump": ")" + (dir / "two.json").string() +
                                       R"("}])");
    // 12/23/2026 2:05:09 PM in UTC.
    const RunResult r = runTarvello({"--headless", "--save-dir", (dir / "save").string(), "--clock",
                                     "1798034709", "--script", (dir / "script.json").string(), "--seconds",
                                     "0.5", "--dump-state", (dir / "end.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto zero = readJson(dir / "zero.json");
    const auto one = readJson(dir / "one.json");
    const auto two = readJson(dir / "two.json");
    const auto end = readJson(dir / "end.json");
    // The script starts in the first frame, 1/60 s into the run.
    const double start = zero["game_time"].get<double>();
    EXPECT_NEAR(start, 1.0 / 60.0, 1e-6);
    EXPECT_EQ(zero["frame"], 1);
    EXPECT_NEAR(one["game_time"].get<double>() - start, 1.0, 1e-6);
    // Frame 1 plus 60 for the wait gives 61, and 30 more give 91 for the last dump; the clock jump
    // takes no frame.
    EXPECT_EQ(one["frame"], 61);
    EXPECT_NEAR(two["game_time"].get<double>() - start, 1.5, 1e-6);
    EXPECT_EQ(two["frame"], 91);
    // The half second of --seconds is counted from the end of the script: 1.0 + 0.5 + 0.5 = 2.0.
    EXPECT_NEAR(end["game_time"].get<double>() - start, 2.0, 1e-6);
    // The 30 frames between these dumps add no second to the difference, and the jump does not
    // show in game_time above.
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
        // Each run has a save folder of its own, shared by its five worlds, so a world starts from
        // what the one before it stored and a difference in stored state would show up too.
        const auto save = dir / ("save" + std::to_string(run));
        const auto out = dir / ("dump" + std::to_string(run) + ".json");
        for (int world = 0; world < 5; ++world) {
            const RunResult r =
                runTarvello({"--headless", "--world", std::to_string(world), "--save-dir", save.string(),
                             "--seed", "7", "--clock", "1798034709", "--script",
                             (dir / "script.json").string(), "--dump-state", out.string()});
            ASSERT_EQ(r.exitCode, 0) << r.output;
            // Read before the next world starts, because that run writes its dump to the same
            // path.
            dumps[run] += readFile(out);
        }
    }
    // Two empty strings would be equal as well, so the comparison below means something only after
    // this.
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}
