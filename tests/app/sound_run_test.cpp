// The game's sound as the real program records it headless: the dump's
// sounds section after a win, a crash and the sound switch, and the drift
// arena driven with keys.

#include "RunTarvello.h"
#include "app/LevelSolver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tvtest;

namespace {

// 12/23/2026 2:05:09 PM in UTC.
constexpr int64_t kClock = 1798034709;

using Names = std::vector<std::string>;

struct SoundRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-sound"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the script in world (level 0 in play) and gives the dump at its end.
    nlohmann::json run(const std::filesystem::path& save, int world, nlohmann::json script) {
        script.push_back({{"dump", (dir / "end.json").string()}});
        writeFile(dir / "script.json", script.dump());
        const RunResult r = runTarvello({"--headless", "--world", std::to_string(world), "--level", "0",
                                         "--save-dir", save.string(), "--seed", "3", "--clock",
                                         std::to_string(kClock), "--script", (dir / "script.json").string()});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return readJson(dir / "end.json");
    }
    // The first level's only car, dragged as the solver plays it, then time
    // for the drive and the outcome.
    static nlohmann::json move(int drag) {
        nlohmann::json steps = tv::solutionScript({drag}, 540, 960);
        steps.push_back({{"wait", 2.0}});
        return steps;
    }
    static nlohmann::json taps(const Names& names) {
        nlohmann::json steps = nlohmann::json::array({{{"wait", 1.0}}});
        for (const std::string& name : names) {
            steps.push_back({{"tap", name}});
            steps.push_back({{"wait", 1.0}});
        }
        return steps;
    }
    static Names sounds(const nlohmann::json& dump) { return dump["sounds"].get<Names>(); }
    static bool has(const Names& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static bool shown(const nlohmann::json& dump, const std::string& object) {
        const auto& objects = dump["objects"];
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
};

TEST_F(SoundRun, AWinPlaysTheJingleAndIdenticalRunsRecordTheSameSounds) {
    std::string sections[2];
    for (int i = 0; i < 2; ++i) {
        const nlohmann::json d = run(dir / ("save" + std::to_string(i)), 2, move(150));
        ASSERT_TRUE(d["game"]["WinBool"]);
        sections[i] = d["sounds"].dump();
        const Names played = sounds(d);
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front(), "engine") << "the car drives before it parks";
        EXPECT_EQ(played.back(), "win");
        EXPECT_FALSE(has(played, "crash"));
        EXPECT_FALSE(has(played, "lose"));
    }
    EXPECT_EQ(sections[0], sections[1]);
}

TEST_F(SoundRun, ACrashSoundsTheCrashThenTheLoseSting) {
    // Straight on, the car hits the pillar: a static crash.
    const nlohmann::json d = run(dir / "save", 2, move(0));
    EXPECT_EQ(d["profile"]["Hearts"], 4);
    const Names played = sounds(d);
    const auto crash = std::find(played.begin(), played.end(), "crash");
    ASSERT_NE(crash, played.end()) << d["sounds"];
    EXPECT_NE(std::find(crash, played.end(), "lose"), played.end()) << d["sounds"];
    EXPECT_FALSE(has(played, "win"));
}

TEST_F(SoundRun, TheSoundSwitchIsStoredAndSilencesEverySound) {
    const auto save = dir / "save";
    // Switching off is silent, and so is everything after it.
    nlohmann::json d = run(save, 0, taps({"SetSound", "OpenRoadMap"}));
    EXPECT_EQ(d["world"], 1);
    EXPECT_EQ(d["store"]["Sound"], 0);
    EXPECT_EQ(d["store"].value("Haptic", 1), 1) << "the haptics switch is its own";
    EXPECT_EQ(sounds(d), Names{});
    EXPECT_EQ(d["haptics"].size(), 2u) << "the haptics still pulse";

    // Kept for the next start, in play too.
    d = run(save, 2, move(150));
    ASSERT_TRUE(d["game"]["WinBool"]);
    EXPECT_EQ(sounds(d), Names{});
    d = run(save, 0, taps({}));
    EXPECT_TRUE(shown(d, "SoundOffMark"));

    // Switching on again is heard at once.
    d = run(save, 0, taps({"SetSound", "OpenGarrageMenu"}));
    EXPECT_EQ(d["store"]["Sound"], 1);
    EXPECT_FALSE(shown(d, "SoundOffMark"));
    EXPECT_EQ(sounds(d), (Names{"tap", "tap"}));
}

TEST_F(SoundRun, TheArenaIsWorldFourDrivenWithKeys) {
    const nlohmann::json script = {{{"wait", 1.0}},         {{"key_down", "Up"}},         {{"wait", 3.7}},
                                   {{"key_down", "Right"}}, {{"key_down", "Space"}},      {{"wait", 0.7}},
                                   {{"key_up", "Right"}},   {{"key_up", "Space"}},        {{"key_up", "Up"}},
                                   {{"wait", 4.0}},         {{"tap", "CloseDriftArena"}}, {{"wait", 1.0}}};
    const nlohmann::json d = run(dir / "save", 4, script);
    EXPECT_EQ(d["world"], 0) << "back in the main menu";
    EXPECT_GT(d["store"].value("TotalScores", 0), 0) << "the drift was scored and stored";
    const Names played = sounds(d);
    EXPECT_TRUE(has(played, "engine"));
    EXPECT_TRUE(has(played, "screech"));
    EXPECT_EQ(played.back(), "tap");

    EXPECT_EQ(runTarvello({"--headless", "--world", "5", "--save-dir", (dir / "save").string()}).exitCode, 2);
}

} // namespace
