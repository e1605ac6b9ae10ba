// The garage through the real program: scripts tap its cards and buttons by
// name, the dump reports the cards and the stand, purchases are stored at
// once, and the tuning's price lists decide which cards are offered.

#include "RunTarvello.h"

#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

using namespace tvtest;

namespace {

// 12/23/2026 2:05:09 PM in UTC.
constexpr int64_t kClock = 1798034709;

// Runs the program once per call with a generated script and judges it by its dumps, exit code and
// store, never touching the garage objects directly.
struct GarageRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-garage"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Starts the garage on `save`, taps the controls in turn (half a second
    // apart) with a dump after each, and returns the dumps.
    std::vector<nlohmann::json> tapThrough(const std::filesystem::path& save,
                                           const std::vector<std::string>& taps,
                                           const std::vector<std::string>& extra = {}) {
        // The first second lets the garage start before anything is tapped.
        nlohmann::json steps = nlohmann::json::array({{{"wait", 1.0}}});
        for (size_t i = 0; i < taps.size(); ++i) {
            steps.push_back({{"tap", taps[i]}});
            steps.push_back({{"wait", 0.5}});
            // The files are numbered like the taps, so element i of the result is the state half a
            // second after taps[i].
            steps.push_back({{"dump", (dir / ("step" + std::to_string(i) + ".json")).string()}});
        }
        writeFile(dir / "script.json", steps.dump());
        // The fixed clock keeps the time of day out of the dumps.
        std::vector<std::string> args{"--headless",           "--world",     "3",
                                      "--save-dir",           save.string(), "--clock",
                                      std::to_string(kClock), "--script",    (dir / "script.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = runTarvello(args);
        // Callers can only use taps that the script can carry out, because a failed run is
        // reported here.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::vector<nlohmann::json> dumps;
        for (size_t i = 0; i < taps.size(); ++i)
            dumps.push_back(readJson(dir / ("step" + std::to_string(i) + ".json")));
        return dumps;
    }

    // Looks a card up by its Index field and not by its place in the list. If there is none, it
    // returns a JSON null, which fails the comparison with an expected card.
    static nlohmann::json card(const nlohmann::json& d, const char* list, int index) {
        for (const auto& c : d["garage"][list])
            if (c["Index"] == index)
                return c;
        return nullptr;
    }
};

TEST_F(GarageRun, TappingByNameBuysACarAndAColourAndTheDumpFollows) {
    const auto save = dir / "save";
    // Exactly enough for both purchases: 2100 - 1800 for the car leaves 300, and the colour costs
    // 300, which leaves 0.
    prepareStore(save, [](tv::PreferenceStore& s) { s.setInt("PremMoney", 2100); });
    const std::vector<nlohmann::json> d =
        tapThrough(save, {"CarCard_3", "BuyCar", "GarrageVkladkiButtons1", "SkinCard_1", "BuySkin"});

    // The first tap only previews: the stand shows car 3, while the profile still has car 0 and
    // the money is not spent.
    const nlohmann::json& previewed = d[0]["garage"];
    EXPECT_EQ(previewed["CarPreviewIndex"], 3);
    EXPECT_EQ(previewed["buy_car"],
              (nlohmann::json{{"shown", true}, {"interactable", true}, {"price", "1.8K"}}));
    EXPECT_EQ(previewed["rv_button"]["shown"], true);
    EXPECT_EQ(previewed["stand"]["shown"],
              (nlohmann::json::array({{{"car", 3}, {"paint", 3}, {"lamp", 0}}})));
    // The whole object is compared, so the price field must be there while the card is locked and
    // gone once the car is bought.
    EXPECT_EQ(card(d[0], "car_cards", 3),
              (nlohmann::json{{"Index", 3}, {"IsUnlock", false}, {"selected", true}, {"price", "1.8K"}}));
    EXPECT_EQ(d[0]["profile"]["PlayerCarIndex"], 0);

    const nlohmann::json& bought = d[1];
    EXPECT_EQ(bought["profile"]["PremMoney"], 300);
    EXPECT_EQ(bought["profile"]["PlayerCarIndex"], 3);
    // Buying the car also selects and unlocks a colour, here the one with the same index, 3.
    EXPECT_EQ(bought["profile"]["PlayerColorIndex"], 3);
    EXPECT_EQ(bought["store"]["UnlockCar3"], 1) << "a purchase is stored at once";
    EXPECT_EQ(bought["store"]["UnlockSkin3"], 1);
    EXPECT_EQ(card(bought, "car_cards", 3),
              (nlohmann::json{{"Index", 3}, {"IsUnlock", true}, {"selected", true}}));
    EXPECT_EQ(bought["garage"]["buy_car"]["shown"], false);
    EXPECT_EQ(bought["texts"]["PremMoneyText"], "300");

    EXPECT_EQ(d[2]["garage"]["window"], 1);
    // The price equals the 300 left, so the button must be usable when the money is just enough.
    EXPECT_EQ(d[3]["garage"]["buy_skin"],
              (nlohmann::json{{"shown", true}, {"interactable", true}, {"price", "300"}}));
    // The stand shows the tapped paint before it is paid for.
    EXPECT_EQ(d[3]["garage"]["stand"]["shown"][0]["paint"], 1);

    const nlohmann::json& end = d[4];
    EXPECT_EQ(end["profile"]["PremMoney"], 0);
    EXPECT_EQ(end["profile"]["PlayerColorIndex"], 1);
    EXPECT_EQ(end["store"]["UnlockSkin1"], 1);
    std::vector<std::pair<std::string, std::string>> events;
    // Other analytics events are skipped, and the comparison below also fixes the order and shows
    // that previews and the change of tab add no design events.
    for (const auto& e : end["analytics"])
        if (e["event"] == "design_event")
            events.emplace_back(e["name"], e["dimensions"][0]);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"BuyCar", "3"}, {"BuyColor", "1"}}));
}

TEST_F(GarageRun, ALockedPriceOutOfReachCannotBeBought) {
    const auto save = dir / "save";
    // One short of the price of 1800.
    prepareStore(save, [](tv::PreferenceStore& s) { s.setInt("PremMoney", 1799); });
    const std::vector<nlohmann::json> d = tapThrough(save, {"CarCard_3", "BuyCar"});
    EXPECT_EQ(d[0]["garage"]["buy_car"]["interactable"], false);
    // The tap on the disabled button is still a valid script step, so the run succeeds, but money,
    // selected car and store stay as they were.
    EXPECT_EQ(d[1]["profile"]["PremMoney"], 1799);
    EXPECT_EQ(d[1]["profile"]["PlayerCarIndex"], 0);
    EXPECT_FALSE(d[1]["store"].contains("UnlockCar3"));
}

TEST_F(GarageRun, TheSameTapsGiveTheSameDump) {
    std::vector<std::string> dumps;
    for (int run = 0; run < 2; ++run) {
        // Each run gets a store of its own; otherwise the second would start with the car already
        // bought.
        const auto save = dir / ("save" + std::to_string(run));
        prepareStore(save, [](tv::PreferenceStore& s) { s.setInt("PremMoney", 900); });
        tapThrough(save, {"CarCard_1", "BuyCar", "GarrageVkladkiButtons1", "SkinCard_5"});
        // Step 3 follows the last of the four taps. It is read inside the loop because the next
        // run writes to the same file name, and it is compared as text, byte for byte.
        dumps.push_back(readFile(dir / "step3.json"));
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(GarageRun, OnlyTheItemsTheTuningPricesAreOffered) {
    // Three car prices and four colour prices, so cars 0 to 2 and colours 0 to 3 get cards, and
    // car 2 costs the third price, 900.
    writeFile(dir / "remote.json",
              R"({"S_ECONOMY_CAR_COSTS": "0, 500, 900", "S_ECONOMY_COLOR_COSTS": "0, 100, 200, 300"})");
    // A delay of 0 makes the tuning ready from the start, before the garage is tapped.
    const std::vector<std::string> remote{"--remote-config", (dir / "remote.json").string(),
                                          "--remote-ready-after", "0"};
    const std::vector<nlohmann::json> d = tapThrough(dir / "save", {"CarCard_2"}, remote);
    EXPECT_EQ(d[0]["garage"]["car_cards"].size(), 3u);
    EXPECT_EQ(d[0]["garage"]["skin_cards"].size(), 4u);
    EXPECT_EQ(d[0]["garage"]["buy_car"]["price"], "900");

    writeFile(dir / "tap.json", R"([{"wait": 1.0}, {"tap": "CarCard_5"}])");
    // This run is started by hand because tapThrough expects an exit code of 0, and here the tap
    // has to fail: with three prices, there is no card for car 5.
    std::vector<std::string> args{"--headless",
                                  "--world",
                                  "3",
                                  "--save-dir",
                                  (dir / "save").string(),
                                  "--script",
                                  (dir / "tap.json").string()};
    args.insert(args.end(), remote.begin(), remote.end());
    EXPECT_EQ(runTarvello(args).exitCode, 1) << "a car the tuning does not price has no card to tap";
}

} // namespace
