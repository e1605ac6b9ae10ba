// The timing report of real headless runs: one that draws nothing has no
// first frame, spends nothing on the fog or in drawing and commits to the
// store only in the frame that changed something; one that writes a
// screenshot of an underground level has both, and its phases add up to the
// run's main-thread time.

#include "RunTarvello.h"

#include <gtest/gtest.h>

using namespace tvtest;

namespace {

struct TimingReport : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-timing"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    RunResult run(const std::string& report, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--world",
                                         std::to_string(kPlayWorld),
                                         "--size",
                                         "180x320",
                                         "--seconds",
                                         "1",
                                         "--clock",
                                         "1798034709",
                                         "--save-dir",
                                         (dir / "save").string(),
                                         "--timing-report",
                                         report};
        args.insert(args.end(), extra.begin(), extra.end());
        return runTarvello(args);
    }
    static double phaseSum(const nlohmann::json& phases) {
        double sum = 0.0;
        for (const auto& [name, seconds] : phases.items())
            sum += seconds.get<double>();
        return sum;
    }
};

TEST_F(TimingReport, AHeadlessRunWithoutPicturesHasNoFirstFrameAndNoFogOrDrawing) {
    const RunResult r = run((dir / "t.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json t = readJson(dir / "t.json");
    EXPECT_NEAR(t.at("game_seconds").get<double>(), 1.0, 1e-6);
    EXPECT_TRUE(t.at("first_frame_seconds").is_null());
    EXPECT_EQ(t.at("frames").get<long>(), 60);
    EXPECT_EQ(t.at("frames_drawn").get<long>(), 0);
    // Every frame and the exit flush; only the first frame, which writes
    // the loaded profile, changes anything while nobody plays.
    EXPECT_EQ(t.at("store_flushes").get<long>(), 61);
    EXPECT_EQ(t.at("store_commits").get<long>(), 1);
    const nlohmann::json& phases = t.at("phases");
    for (const char* name : {"start_up", "physics", "update", "late_update", "interface", "fog", "render",
                             "store_writes", "waiting", "other"})
        EXPECT_TRUE(phases.contains(name)) << name;
    EXPECT_GT(phases.at("start_up").get<double>(), 0.0);
    EXPECT_GT(phases.at("physics").get<double>(), 0.0);
    EXPECT_EQ(phases.at("fog").get<double>(), 0.0);
    EXPECT_EQ(phases.at("waiting").get<double>(), 0.0);
    EXPECT_LE(phaseSum(t.at("phases_wall")), t.at("wall_seconds").get<double>());
}

// A run with a picture goes with the offscreen rendering tests, whose GL
// driver keeps blocks for good.
using OffscreenRenderTimingReport = TimingReport;

TEST_F(OffscreenRenderTimingReport, AScreenshotOfAnUndergroundLevelCountsItsFrameAndTheFog) {
    // A hand-made level played underground.
    const RunResult r =
        run((dir / "t.json").string(), {"--level", std::to_string(catalogueIndexOf("level_007")),
                                        "--screenshot", (dir / "s.png").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json t = readJson(dir / "t.json");
    const double wall = t.at("wall_seconds").get<double>();
    ASSERT_TRUE(t.at("first_frame_seconds").is_number());
    EXPECT_GT(t.at("first_frame_seconds").get<double>(), 0.0);
    EXPECT_LE(t.at("first_frame_seconds").get<double>(), wall);
    EXPECT_EQ(t.at("frames_drawn").get<long>(), 1);
    EXPECT_GT(t.at("draw_calls_per_frame").get<double>(), 0.0);
    EXPECT_GT(t.at("triangles_per_frame").get<double>(), 0.0);
    EXPECT_GT(t.at("phases").at("fog").get<double>(), 0.0);
    EXPECT_GT(t.at("phases").at("render").get<double>(), 0.0);
    // The main thread's CPU, shared out over the phases, is at most the process's.
    EXPECT_LE(phaseSum(t.at("phases")), t.at("cpu_seconds").get<double>() + 1e-3);
}

TEST_F(TimingReport, AReportThatCannotBeWrittenFailsTheRun) {
    const RunResult r = run((dir / "missing" / "t.json").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("timing report"), std::string::npos) << r.output;
}

} // namespace
