/*
 * Runs the real program on the fog demo, saves a screenshot and samples its pixels. The places to
 * sample come from building the same demo world in this process and projecting its unit positions
 * through its own camera. The two agree only while both use a 540 x 960 screen, so the picture's
 * size is asserted before any pixel is read.
 */
#include "RunTarvello.h"
#include "fog/FowDemo.h"
#include "fog/FowPlaneTemplate.h"
#include "fog/FowUnit.h"
#include "fog/Fow_Script.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tvtest;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Clamps to the border, so x = 540 in a 540 wide picture reads column 539. The picture must
    // not be empty.
    glm::ivec3 at(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, height - 1);
        const unsigned char* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {px[0], px[1], px[2]};
    }
};

// Asking for 4 channels gives RGBA whatever the file stores, which the stride in at() relies on. A
// file that cannot be opened leaves the size at 0 x 0, and the test's size asserts stop there.
Picture loadPng(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

// Where the demo's fog is cleared, and where it is not, on a 540 x 960 screen.
struct DemoPoints {
    std::vector<glm::vec2> units;
    glm::vec2 fogged;
};

DemoPoints demoPoints() {
    tv::Engine engine;
    engine.input().setScreenSize({540, 960});
    engine.registerWorld(0, [](tv::World& world) { tv::buildFowDemo(world); });
    engine.loadWorldNow(0);
    engine.runFrame(1.0 / 60.0);
    const tv::Camera* camera = engine.world()->find("MainCamera")->getComponent<tv::Camera>();
    const float planeY = engine.world()->find("FowCamera")->getComponent<tv::Fow_Script>()->planeOffset.y;
    DemoPoints points;
    for (const tv::FowUnit* unit : tv::Fow_Script::fowUnits()) {
        const glm::vec3 at = unit->node().position();
        // Projected at the fog plane's height rather than the unit's own, because a hole in the
        // plane appears on screen where the plane is.
        points.units.push_back(glm::vec2(camera->worldToScreenPoint({at.x, planeY, at.z})));
    }
    // Eight units in front of the car, further than any unit's radius.
    points.fogged = glm::vec2(camera->worldToScreenPoint({0.0f, planeY, -6.0f}));
    return points;
}

TEST(OffscreenRenderFogDemo, ScreenshotShowsDarkFogClearedAroundEachUnitAndTheHints) {
    const auto dir = makeTempDir("tarvello-fog-demo");
    const auto shot = dir / "fog.png";
    const RunResult run = runTarvello({"--headless", "--fog-demo", "--save-dir", (dir / "save").string(),
                                       "--seconds", "0.25", "--screenshot", shot.string()});
    // Tested before the exit code, so a machine without GL skips instead of failing.
    if (run.output.find("cannot open the offscreen surface") != std::string::npos ||
        run.output.find("cannot start the renderer") != std::string::npos)
        GTEST_SKIP() << "no GL context: " << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Error: Fog plane is missing the FOW layer!"), std::string::npos) << run.output;
    const Picture picture = loadPng(shot);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    const DemoPoints points = demoPoints();
    ASSERT_EQ(points.units.size(), 3u);
    for (const glm::vec2& p : points.units) {
        SCOPED_TRACE(testing::Message() << "unit at " << p.x << ", " << p.y);
        // Without this, at() would clamp an off-screen unit to a border pixel and judge that
        // instead.
        ASSERT_TRUE(p.x >= 0 && p.x < 540 && p.y >= 0 && p.y < 960);
        const glm::ivec3 c = picture.at(p);
        // One bright channel is enough, so (20, 100, 30) counts as cleared, while fog needs all
        // three below 12.
        EXPECT_GT(std::max({c.r, c.g, c.b}), 90) << c.r << " " << c.g << " " << c.b;
    }
    const glm::ivec3 fog = picture.at(points.fogged);
    EXPECT_LT(std::max({fog.r, fog.g, fog.b}), 12) << fog.r << " " << fog.g << " " << fog.b;

    // White hint text over the fog at the top left.
    int brightest = 0;
    // A single bright pixel in this box will do, so glyph shapes and exact placement don't matter.
    for (int y = 12; y < 58; ++y)
        for (int x = 10; x < 210; ++x)
            brightest = std::max(brightest, picture.at({x, y}).g);
    EXPECT_GT(brightest, 200);
    std::filesystem::remove_all(dir);
}

} // namespace
