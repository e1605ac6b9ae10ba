// The designers' level tools: `levels check` reports each move's drag
// ranges, waits and rest offsets, the solver's time and the measured
// difficulty, and fails a level whose parked car stands off its bay, whose
// BeatTime even the solver misses, that taps win after a wait, or whose bay
// or car the interface covers; `levels render` draws a level from above.

#include "RunTarvello.h"
#include "app/LevelReport.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tvtest;

namespace {

// Runs the level check on level 0 alone and returns that level's entry from the JSON report. The
// extra arguments go in front of "levels" because they are options of the program itself, such as
// --data-dir. The exit code is left to the callers, since a level that fails its check still has a
// report to read.
nlohmann::json checkReport(const std::vector<std::string>& extra) {
    std::vector<std::string> args = extra;
    for (const char* a : {"levels", "check", "--level", "0", "--json"})
        args.emplace_back(a);
    const RunResult r = runTarvello(args);
    // The output may hold other text ahead of the report, so parsing starts at the first brace.
    // Exceptions are off: broken JSON gives a discarded value, which the is_object() check reports
    // together with the whole output.
    const nlohmann::json report = nlohmann::json::parse(r.output.substr(r.output.find('{')), nullptr, false);
    EXPECT_TRUE(report.is_object()) << r.output;
    EXPECT_EQ(report["levels"].size(), 1u) << r.output;
    return report["levels"][0];
}

// A copy of the shipped data, cut to the first six levels, whose first level is edited.
std::filesystem::path editedData(const std::function<void(nlohmann::json&)>& edit) {
    // The returned folder is the parent of "data": callers pass its "data" child to --data-dir and
    // remove the whole folder when they are done.
    const auto dir = makeTempDir("tarvello-levels-data");
    std::filesystem::copy(TARVELLO_SOURCE_DATA_DIR, dir / "data", std::filesystem::copy_options::recursive);
    nlohmann::json catalogue = readJson(dir / "data" / "catalogue.json");
    catalogue["levels"].erase(catalogue["levels"].begin() + 6, catalogue["levels"].end());
    // The sequence has to shrink with the catalogue, or its entries would still name levels erased
    // above.
    catalogue["LevelsSequence"] = {0, 1, 2, 3, 4, 5};
    writeFile(dir / "data" / "catalogue.json", catalogue.dump(2));
    const auto file = dir / "data" / "levels" / "level_000.json";
    nlohmann::json level = readJson(file);
    // The edit works on the parsed level in place, and only the copy is written back, so the
    // shipped data stays as it was.
    edit(level);
    writeFile(file, level.dump(2));
    return dir;
}

// A level with two straight moves, each ending at the centre of its own bay. Path points are
// relative to the start: move 0 starts at z -12 and runs 24 m to z 12, and move 1 starts at z -14
// and ends at z 10. The second bay is turned by 90 degrees while its car drives along z, so bay
// axes and world axes differ there.
tv::LevelDesc twoBays() {
    tv::LevelDesc level;
    level.markings.push_back({tv::MarkingKind::Bay, {{0.0f, 0.0f, 12.0f}, 0.0f}, {2.8f, 5.4f}});
    level.markings.push_back({tv::MarkingKind::Bay, {{-8.0f, 0.0f, 10.0f}, 90.0f}, {2.6f, 7.0f}});
    tv::MoveDesc usual;
    usual.path = {{{0.0f, 0.0f, -12.0f}, 0.0f},
                  {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 12}, {0, 0, 18}, {0, 0, 21}, {0, 0, 24}}};
    tv::MoveDesc parallel;
    parallel.path = {{{-8.0f, 0.0f, -14.0f}, 0.0f},
                     {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 12}, {0, 0, 18}, {0, 0, 21}, {0, 0, 24}}};
    parallel.parkingType = tv::ParkingType::Parallel;
    level.moves = {usual, parallel};
    return level;
}

} // namespace

TEST(LevelsCheck, RestOffsetsAreMeasuredInTheFrameOfTheSpotsBay) {
    const tv::LevelDesc level = twoBays();
    struct Case {
        size_t move;
        glm::vec3 at;
        float yaw;
        float across, along, angle;
        bool inside;
    };
    // Offsets are signed and follow the bay's axes. In the second bay, turned by 90 degrees, a car
    // at x -7.4 is 0.6 m from the centre at x -8, and that counts as along, not across. The angle
    // is the smallest turn to the bay's line in either direction: 176 degrees gives 4 and 350
    // gives 10. For the first bay 10 degrees still passes and 12 does not, even with the car
    // exactly on its spot.
    const Case cases[] = {
        {0, {0.0f, 0.0f, 12.0f}, 0.0f, 0.0f, 0.0f, 0.0f, true},
        {0, {0.3f, 0.0f, 11.7f}, 6.0f, 0.3f, -0.3f, 6.0f, true},
        // A car that ran on past its spot, half out of the bay.
        {0, {0.0f, 0.0f, 14.4f}, 0.0f, 0.0f, 2.4f, 0.0f, false},
        {0, {0.0f, 0.0f, 12.0f}, 12.0f, 0.0f, 0.0f, 12.0f, false},
        // Back-front: facing out of the bay is lined up with it.
        {0, {0.0f, 0.0f, 12.2f}, 176.0f, 0.0f, 0.2f, 4.0f, true},
        {0, {0.0f, 0.0f, 12.0f}, 350.0f, 0.0f, 0.0f, 10.0f, true},
        // Parallel: the footprint must lie in the spot's box, grown by half a metre.
        {1, {-8.0f, 0.0f, 10.0f}, 80.0f, 0.0f, 0.0f, 10.0f, true},
        {1, {-7.4f, 0.0f, 10.0f}, 90.0f, 0.0f, 0.6f, 0.0f, true},
        {1, {-5.5f, 0.0f, 10.0f}, 90.0f, 0.0f, 2.5f, 0.0f, false},
        {1, {-8.0f, 0.0f, 10.0f}, 45.0f, 0.0f, 0.0f, 45.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "move " << c.move << " at " << c.at.x << ", " << c.at.z << " yaw " << c.yaw);
        const tv::RestOffset rest = tv::restOffset(level, c.move, c.at, c.yaw);
        ASSERT_TRUE(rest.bayFound);
        EXPECT_NEAR(rest.across, c.across, 1e-3f);
        EXPECT_NEAR(rest.along, c.along, 1e-3f);
        EXPECT_NEAR(rest.angle, c.angle, 1e-3f);
        EXPECT_EQ(rest.inside, c.inside);
    }
    // Without markings there is nothing to measure from, and this must be told apart from a car
    // resting at offset zero.
    tv::LevelDesc noBay = level;
    noBay.markings.clear();
    EXPECT_FALSE(tv::restOffset(noBay, 0, {0.0f, 0.0f, 12.0f}, 0.0f).bayFound);
}

// BeatTime is the solver's time plus three seconds a move: 7 s over 2 moves gives 13. TimeForLevel
// is about three times that, brought to a multiple of five: 39 becomes 40, and 56 gives 168, which
// becomes 170.
TEST(LevelsCheck, TargetTimesGiveAPlayerThreeSecondsAMoveMoreThanTheSolver) {
    struct Case {
        int32_t solverTime;
        size_t moves;
        int32_t beatTime, timeForLevel;
    };
    for (const Case& c : {Case{3, 1, 6, 20}, Case{7, 2, 13, 40}, Case{12, 3, 21, 65}, Case{32, 8, 56, 170}}) {
        const tv::LevelTimes times = tv::levelTimesFor(c.solverTime, c.moves);
        EXPECT_EQ(times.BeatTime, c.beatTime) << c.solverTime;
        EXPECT_EQ(times.TimeForLevel, c.timeForLevel) << c.solverTime;
    }
}

TEST(LevelsCheck, ReportsTheMovesTheRestPosesAndTheSolversTime) {
    const nlohmann::json level = checkReport({});
    EXPECT_EQ(level["level"], 0);
    EXPECT_TRUE(level["passed"]) << level.dump(2);
    EXPECT_TRUE(level["solvable"]);
    EXPECT_FALSE(level["tap_wins"]);
    ASSERT_EQ(level["moves"].size(), 1u);
    const nlohmann::json& move = level["moves"][0];
    EXPECT_FALSE(move["drag_ranges"].empty());
    EXPECT_GE(move["widest_range"].get<int>(), tv::kMinDragRange);
    EXPECT_DOUBLE_EQ(move["wait"].get<double>(), 1.5);
    EXPECT_TRUE(move["rest"]["inside"]);
    EXPECT_LT(std::abs(move["rest"]["along"].get<double>()), 0.3) << "the car rests on its spot";
    EXPECT_LT(std::abs(move["rest"]["across"].get<double>()), 0.3);
    const int won = level["win_time"];
    EXPECT_GT(won, 1);
    const tv::LevelTimes rule = tv::levelTimesFor(won, 1);
    EXPECT_EQ(level["rule_times"]["BeatTime"], rule.BeatTime);
    EXPECT_EQ(level["rule_times"]["TimeForLevel"], rule.TimeForLevel);
    EXPECT_GE(level["BeatTime"].get<int>(), won);
    // One move through a wide range: a little over one.
    EXPECT_GT(level["difficulty"].get<double>(), 1.0);
    EXPECT_LT(level["difficulty"].get<double>(), 2.0);
    EXPECT_EQ(level["hud_cover"], nlohmann::json::array());
}

TEST(LevelsCheck, FailsALevelThatPlainTapsWinAfterAWait) {
    // The first level without its pillar, a walker crossing the route: a
    // tap at once walks into the walker, a tap once it has passed parks.
    const auto dir = editedData([](nlohmann::json& level) {
        auto& obstacles = level["obstacles"];
        obstacles.erase(std::remove_if(obstacles.begin(), obstacles.end(),
                                       [](const nlohmann::json& o) { return o["kind"] == "pillar"; }),
                        obstacles.end());
        level["pedestrians"] = {{{"from", {-4.5, 0, 0}}, {"to", {8, 0, 0}}, {"speed", 0.03}}};
    });
    const nlohmann::json level = checkReport({"--data-dir", (dir / "data").string()});
    EXPECT_FALSE(level["passed"]);
    EXPECT_FALSE(level["tap_wins"]) << "a tap at once walks into the crossing";
    ASSERT_EQ(level["tap_waits"].size(), 1u) << level.dump(2);
    EXPECT_GT(level["tap_waits"][0].get<double>(), 0.0);
    EXPECT_NE(level["problems"].dump().find("plain taps win it, each after a wait"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(LevelsCheck, FailsABayOrACarTheInterfaceCovers) {
    // A lot far too wide for the camera to frame: it stays where it stands,
    // and the banners and the drag hint fall over the bay and the car.
    const auto dir = editedData([](nlohmann::json& level) { level["lot"]["size"] = {900, 34}; });
    const nlohmann::json level = checkReport({"--data-dir", (dir / "data").string()});
    EXPECT_FALSE(level["passed"]);
    std::set<std::string> sizes, what;
    for (const nlohmann::json& c : level["hud_cover"]) {
        sizes.insert(c["size"].get<std::string>());
        what.insert(c["what"].get<std::string>() + " under " + c["under"].get<std::string>());
    }
    EXPECT_TRUE(sizes.count("540x960") && sizes.count("720x960")) << level["hud_cover"].dump(2);
    EXPECT_TRUE(what.count("target_bay under Banners")) << level["hud_cover"].dump(2);
    EXPECT_TRUE(what.count("driven_car under MoveToControl")) << level["hud_cover"].dump(2);
    EXPECT_NE(level["problems"].dump().find("move 1 at 540x960: its target bay is under Banners"),
              std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(LevelsCheck, FailsACarParkedOffItsBayAndABeatTimeTheSolverMisses) {
    // The bay moves a metre to the side of the spot, which stays inside it.
    const auto dir = editedData([](nlohmann::json& level) {
        for (auto& m : level["markings"])
            if (m["kind"] == "bay")
                m["position"][0] = m["position"][0].get<double>() + 1.0;
        // One second is sure to be too short, as the solver's time on this level is asserted to be
        // above 1 in the test before.
        level["BeatTime"] = 1;
    });
    const nlohmann::json level = checkReport({"--data-dir", (dir / "data").string()});
    EXPECT_FALSE(level["passed"]);
    // The list is searched as one string, so the order of the problems does not matter.
    const std::string problems = level["problems"].dump();
    EXPECT_NE(problems.find("move 1: the parked car stands off its bay"), std::string::npos) << problems;
    EXPECT_NE(problems.find("BeatTime of 1 s is below the solver's own time"), std::string::npos) << problems;
    EXPECT_FALSE(level["moves"][0]["rest"]["inside"]);
    // The car still stops at its spot while the bay went 1 m towards positive x, so seen from the
    // bay it stands at about -1. The margin is the 0.3 m allowed to a resting car on the unedited
    // level.
    EXPECT_NEAR(level["moves"][0]["rest"]["across"].get<double>(), -1.0, 0.3);

    // No --level here: all six levels left in the copy are checked, on three jobs, and a single
    // failed one is enough for exit code 1.
    const RunResult all =
        runTarvello({"--data-dir", (dir / "data").string(), "levels", "check", "--jobs", "3"});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_NE(all.output.find("level 0: FAILED: move 1: the parked car stands off its bay"),
              std::string::npos)
        << all.output;
    std::filesystem::remove_all(dir);
}

TEST(OffscreenRenderLevels, DrawsTheLotFromAboveWithItsRoutes) {
    const auto dir = makeTempDir("tarvello-render");
    const auto shot = dir / "level.png";
    const RunResult run = runTarvello({"levels", "render", "0", "--screenshot", shot.string()});
    if (run.output.find("cannot open the offscreen surface") != std::string::npos ||
        run.output.find("cannot start the renderer") != std::string::npos)
        GTEST_SKIP() << "no GL context: " << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // The first move's route is drawn in light blue down the middle of the lot.
    int blue = 0;
    for (int y = 200; y < 800; ++y) {
        const unsigned char* px = data + (static_cast<size_t>(y) * width + width / 2) * 4;
        blue += px[2] > 200 && px[0] < 100 ? 1 : 0;
    }
    stbi_image_free(data);
    EXPECT_GT(blue, 100);

    // The level crossing's train stands on its track across the lot, not off it.
    const RunResult crossing = runTarvello(
        {"levels", "render", std::to_string(catalogueIndexOf("level_042")), "--screenshot", shot.string()});
    ASSERT_EQ(crossing.exitCode, 0) << crossing.output;
    data = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    int trainColumns = 0;
    for (int x = 0; x < width; ++x) {
        bool train = false;
        for (int y = height / 2; y < height / 2 + 80 && !train; ++y) {
            const unsigned char* px = data + (static_cast<size_t>(y) * width + x) * 4;
            train = px[2] > 150 && px[2] > px[0] + 60;
        }
        trainColumns += train ? 1 : 0;
    }
    stbi_image_free(data);
    EXPECT_GT(trainColumns, width / 2) << "engine and wagons across the lot";

    EXPECT_EQ(runTarvello({"levels", "render", "999", "--screenshot", shot.string()}).exitCode, 2);
    EXPECT_NE(runTarvello({"levels", "render", "0"}).exitCode, 0) << "the picture's file is required";
    std::filesystem::remove_all(dir);
}
