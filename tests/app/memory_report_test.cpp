// The memory report of a real headless run with a screenshot: the peak the
// kernel saw, the heap and file-backed pages at the largest frame, and the
// GL objects, where the play world's car pictures cost nothing until a
// panel shows them.

#include "RunTarvello.h"

#include <gtest/gtest.h>

using namespace tvtest;

namespace {

struct OffscreenRenderMemoryReport : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-memory"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    RunResult run(const std::string& report) {
        return runTarvello({"--headless", "--world", std::to_string(kPlayWorld), "--size", "180x320",
                            "--seconds", "0.5", "--clock", "1798034709", "--save-dir",
                            (dir / "save").string(), "--screenshot", (dir / "shot.png").string(),
                            "--memory-report", report});
    }
};

TEST_F(OffscreenRenderMemoryReport, SplitsThePeakOfAScreenshotRun) {
    const RunResult r = run((dir / "memory.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json report = readJson(dir / "memory.json");
    const nlohmann::json& frame = report.at("largest_frame");
    const long rss = frame.at("rss_kib");
    EXPECT_GT(rss, 0);
    EXPECT_GE(report.at("peak_rss_kib").get<long>(), rss);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's allocator answers malloc's statistics with zeros.
    EXPECT_GT(frame.at("heap").at("in_use_bytes").get<size_t>(), 0u);
#endif
    const nlohmann::json& gl = frame.at("gl_objects");
    EXPECT_EQ(gl.at("render_targets_bytes").get<size_t>(), 180u * 320 * 4 * 2)
        << "the own frame's colour and depth only: no panel has shown a car picture";
    EXPECT_GT(gl.at("textures_bytes").get<size_t>(), 0u);
    EXPECT_GT(gl.at("buffers_bytes").get<size_t>(), 0u) << "the lot's meshes";
    EXPECT_EQ(report.at("screenshot_rows_bytes").get<size_t>(), (180u * 4 + 1) * 320);
}

TEST_F(OffscreenRenderMemoryReport, AReportThatCannotBeWrittenFailsTheRun) {
    const RunResult r = run((dir / "missing" / "memory.json").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("memory report"), std::string::npos) << r.output;
}

} // namespace
