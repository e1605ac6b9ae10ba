// The road map through the real program: scripted taps on points by name,
// scrolling by drags, the celebration after a real win, and runs that
// repeat byte for byte.

#include "RunTarvello.h"

#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

using namespace tvtest;

namespace {

// 12/23/2026 2:05:09 PM in UTC.
constexpr int64_t kClock = 1798034709;

// Each test has its own folder, and each run in it starts the program anew from one world with one
// script. State passes between runs only through the save folder: runs that name the same one go
// on from each other, and a new name starts afresh.
struct RoadMapRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-roadmap"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the script from `world` and returns the final dump.
    // With `ads`, under that --ads mode.
    nlohmann::json run(int world, nlohmann::json steps, const std::string& save = "save",
                       const std::string& ads = "", const std::vector<std::string>& extra = {}) {
        // The closing dump is added to this function's own copy of the steps, so a caller can pass
        // the same list again. The file is the same for each run, so a later run overwrites it.
        steps.push_back({{"dump", (dir / "end.json").string()}});
        writeFile(dir / "script.json", steps.dump());
        std::vector<std::string> args{"--headless",
                                      "--world",
                                      std::to_string(world),
                                      "--save-dir",
                                      (dir / save).string(),
                                      "--clock",
                                      std::to_string(kClock),
                                      "--script",
                                      (dir / "script.json").string()};
        // Without a mode the flag is left out altogether and the program's default holds.
        if (!ads.empty())
            args.insert(args.end(), {"--ads", ads});
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = runTarvello(args);
        // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return readJson(dir / "end.json");
    }

    // Builds swipes of 700 pixels, from 250 down to 950. The second after each release lets the
    // camera catch up with its target before the next one starts.
    static nlohmann::json swipeDown(int times) {
        // The map takes input once its world has started.
        nlohmann::json steps = nlohmann::json::array({{{"wait", 0.5}}});
        for (int i = 0; i < times; ++i) {
            // A pair that begins with a string becomes an object member, while the two plain
            // numbers inside become an array, so this yields {"press": [200, 250]}.
            steps.push_back({{"press", {200, 250}}});
            steps.push_back({{"drag", {200, 950}}});
            steps.push_back({{"release", {200, 950}}});
            steps.push_back({{"wait", 1.0}});
        }
        return steps;
    }
};

TEST_F(RoadMapRun, AScriptedTapOnAPointByNameOpensItsCardAndPlayPlaysIt) {
    const nlohmann::json card = run(1, {{{"wait", 0.5}},
                                        {{"tap", "LevelPoint_0"}},
                                        {{"wait", 0.5}},
                                        {{"dump", (dir / "card.json").string()}},
                                        {{"tap", "PlayLevel"}},
                                        {{"wait", 1.0}}});
    // Written half way through the same run, before the tap on PlayLevel; the returned dump shows
    // the state after it.
    const nlohmann::json atCard = readJson(dir / "card.json");
    EXPECT_TRUE(atCard["road_map"]["level_card"]);
    EXPECT_EQ(atCard["texts"]["levelCardMenu_LevelTxt"], "LEVEL 1");
    EXPECT_EQ(atCard["texts"]["levelCardMenu_TargetPakringTxt"], "0 / 1");
    EXPECT_EQ(card["world"], 2);
    // Levels count from 0 in the profile and from 1 on the card, so LEVEL 1 is Lvl 0.
    EXPECT_EQ(card["profile"]["Lvl"], 0);
}

TEST_F(RoadMapRun, EveryPointIsNamedInTheTextsAndObjectsAndAPointOutOfViewCannotBeTapped) {
    const nlohmann::json d = run(1, {{{"wait", 0.5}}});
    const size_t shipped =
        readJson(std::filesystem::path(TARVELLO_SOURCE_DATA_DIR) / "catalogue.json")["LevelsSequence"].size();
    // The count comes from the catalogue in the source data, so the test follows when levels are
    // added. It has to hold before the loop, which looks up a text for each index.
    ASSERT_EQ(d["road_map"]["points"].size(), shipped);
    const auto objects = d["objects"].get<std::vector<std::string>>();
    for (size_t i = 0; i < shipped; ++i) {
        const std::string name = std::string("LevelPoint_").append(std::to_string(i));
        EXPECT_EQ(d["texts"][name + "_LvlTxt"], std::to_string(i + 1));
        EXPECT_NE(std::find(objects.begin(), objects.end(), name), objects.end()) << name;
    }
    // Calls the program directly, because run expects exit code 0 and this tap has to end it with
    // 1.
    writeFile(dir / "far.json", R"([{"wait": 0.5}, {"tap": "LevelPoint_40"}])");
    const RunResult r = runTarvello({"--headless", "--world", "1", "--save-dir", (dir / "save").string(),
                                     "--script", (dir / "far.json").string()});
    EXPECT_EQ(r.exitCode, 1);
    // The message must name the point, so that the failed step can be found in a script.
    EXPECT_NE(r.output.find("LevelPoint_40"), std::string::npos) << r.output;
}

TEST_F(RoadMapRun, DraggingDownScrollsTheMapOnAndStopsShortOfItsEnd) {
    const nlohmann::json start = run(1, {{{"wait", 0.5}}});
    const double from = start["road_map"]["target_z"];
    const nlohmann::json once = run(1, swipeDown(1));
    // 700 of 960 pixels at ten units a screen.
    EXPECT_NEAR(once["road_map"]["target_z"].get<double>(), from + 7.2917, 1e-3);
    EXPECT_NEAR(once["road_map"]["camera_z"].get<double>(), from + 7.2917, 0.1);

    // From the last point on, the scroll stops within a swipe of the road's end.
    const std::string last = std::to_string(start["road_map"]["points"].size() - 1);
    // Thirty swipes ask for about 219 units in all, starting at the last point, so the scroll is
    // sure to meet its limit. A save of its own keeps this run apart from the two before.
    const nlohmann::json far = run(1, swipeDown(30), "far", "", {"--level", last});
    const double end = far["road_map"]["max_z"];
    EXPECT_LT(far["road_map"]["target_z"].get<double>(), end);
    EXPECT_GT(far["road_map"]["target_z"].get<double>(), end - 10.0);
}

TEST_F(RoadMapRun, AfterARealWinTheMapCelebratesAndOpensTheNextLevelsCard) {
    // The solver prints a script that wins the level, and the test plays it as its own first
    // steps. The exit code is checked before parsing, since parse throws on anything but JSON.
    const RunResult solved = runTarvello({"solve", "--level", "0", "--json"});
    ASSERT_EQ(solved.exitCode, 0) << solved.output;
    nlohmann::json steps = nlohmann::json::parse(solved.output)["script"];
    // Go on from the win screen and the unlock progress, then leave the next level for the map.
    for (const char* tap : {"NextLevel", "ContinueVoid", "OpenLeavePanel"}) {
        // The wait stands before each tap because a tap by name needs its control on screen. The
        // taps must keep the order in which the screens follow each other.
        steps.push_back({{"wait", 3.0}});
        steps.push_back({{"tap", tap}});
    }
    // The fade, the world load, the stars, and the car half way.
    steps.push_back({{"wait", 2.2}});
    // The moment matters: too early and the map is not loaded, too late and the car has already
    // reached the next point. A change to the fade or to the celebration's length means a new wait
    // above.
    steps.push_back({{"dump", (dir / "during.json").string()}});
    steps.push_back({{"wait", 5.0}});
    const nlohmann::json after = run(2, steps);
    const nlohmann::json during = readJson(dir / "during.json");

    // Stops here if the map is not up yet, since the values below are read from its part of the
    // dump.
    ASSERT_EQ(during["world"], 1);
    const nlohmann::json& map = during["road_map"];
    EXPECT_FALSE(map["IsControl"]) << "the celebration keeps the map to itself";
    EXPECT_EQ(map["points"][0]["stars"], 3);
    EXPECT_TRUE(map["car"]["IsMove"]) << "the car is on its way";
    // The third coordinate is z, the one the points are given by; it must lie strictly between the
    // first two points.
    const double carZ = map["car"]["position"][2];
    EXPECT_GT(carZ, map["points"][0]["z"].get<double>());
    EXPECT_LT(carZ, map["points"][1]["z"].get<double>());

    const nlohmann::json& end = after["road_map"];
    EXPECT_TRUE(end["IsControl"]);
    EXPECT_EQ(end["points"][1]["look"], "unlocked");
    EXPECT_TRUE(end["level_card"]);
    EXPECT_EQ(after["texts"]["levelCardMenu_LevelTxt"], "LEVEL 2");
    // Out of three stars for each point of the map.
    EXPECT_EQ(after["texts"]["GlobalStarsText1"], "3 / " + std::to_string(3 * end["points"].size()));
    // The three stars shown on the first point are also what is stored for level 0.
    EXPECT_EQ(after["store"]["LevelProgressScore0"], 3);
}

TEST_F(RoadMapRun, TheOffersVideoPaysOnlyWhenWatchedAndTheOfferComesBackOnTheNextVisit) {
    // One way the video can go, and what it must leave behind: the money paid, whether the offer
    // still stands, and whether the player is told that there is no video.
    struct Case {
        const char* ads;
        int money;
        bool offerLeft;
        bool noVideoNotice;
    };
    const Case cases[] = {{"watch", 150, false, false}, {"close", 0, true, false}, {"none", 0, true, true}};
    int save = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        // Each case gets a store of its own, save0 to save2, so money from one does not show in
        // the next. The watched case must stay first, because the visit after the loop reuses
        // save0.
        const std::string dirName = "save" + std::to_string(save++);
        // Level 0 is won with three stars and the player stands at level 1, whose point carries
        // the offer read below.
        prepareStore(dir / dirName, [](tv::PreferenceStore& s) {
            s.setInt("LevelProgressScore0", 3);
            s.setInt("Lvl", 1);
        });
        const nlohmann::json d =
            run(1, nlohmann::json::array({{{"wait", 0.5}}, {{"tap", "RoadMapOffer"}}, {{"wait", 11.0}}}),
                dirName, c.ads);
        EXPECT_EQ(d["profile"]["Money"], c.money);
        // A point without the key counts as having no offer.
        EXPECT_EQ(d["road_map"]["points"][1].value("offer", false), c.offerLeft);
        EXPECT_EQ(std::find(d["objects"].begin(), d["objects"].end(), "AdsNedostupnoPanel") !=
                      d["objects"].end(),
                  c.noVideoNotice);
        EXPECT_FALSE(d["road_map"]["level_card"]) << "the offer's tap opens no card";
    }
    // Taken on one visit, offered again on the next.
    const nlohmann::json again = run(1, nlohmann::json::array({{{"wait", 0.5}}}), "save0", "none");
    // This is the save in which the offer was taken, so its return shows that the taking lasts for
    // one visit only.
    EXPECT_TRUE(again["road_map"]["points"][1]["offer"]);
}

TEST_F(RoadMapRun, TwoEqualRunsWriteTheSameDump) {
    nlohmann::json steps = swipeDown(3);
    steps.push_back({{"tap", "LevelPoint_1"}});
    steps.push_back({{"wait", 0.5}});
    // Each run starts from an empty save; sharing one would give the second run a different start.
    run(1, steps, "first");
    // Has to be read before the second run, which writes to the same file. The raw text is
    // compared, so key order and number format count as well.
    const std::string first = readFile(dir / "end.json");
    run(1, steps, "second");
    EXPECT_EQ(readFile(dir / "end.json"), first);
}

} // namespace
