// The wheel and the developer panel played by name through the real
// program's script runner, read back through the state dump.

#include "RunTarvello.h"

#include "platform/prefs/PreferenceStore.h"
#include "roadmap/RuletkaModule.h"

#include <gtest/gtest.h>

using namespace tvtest;

namespace {

// 12/23/2026 2:05:09 PM in UTC.
constexpr int64_t kClock = 1798034709;

// A test fills a store, runs a list of steps through the program and reads the dumps when it has
// ended. Seed and clock are fixed for each run, so only the store, the steps and the extra
// arguments make a difference.
struct RouletteRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-roulette"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the main menu from save with the steps (after a second for the
    // opening fade); "dump" steps name files in dir.
    void run(const std::filesystem::path& save, nlohmann::json steps,
             const std::vector<std::string>& more = {}) {
        // Works on its own copy of the steps, which must be an array; the caller's list stays as
        // it was and can be run again.
        steps.insert(steps.begin(), wait(1.0));
        // Turns a bare file name into a path in the test's folder. Two runs with the same steps
        // therefore write the same files, and the second replaces those of the first.
        for (auto& step : steps)
            if (step.contains("dump"))
                step["dump"] = (dir / step["dump"].get<std::string>()).string();
        writeFile(dir / "script.json", steps.dump());
        std::vector<std::string> args{"--headless",
                                      "--save-dir",
                                      save.string(),
                                      "--seed",
                                      "5",
                                      "--clock",
                                      std::to_string(kClock),
                                      "--script",
                                      (dir / "script.json").string()};
        // No world is named, so the program opens where it starts by default, in the main menu.
        args.insert(args.end(), more.begin(), more.end());
        const RunResult r = runTarvello(args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }

    static nlohmann::json tap(const std::string& name) { return {{"tap", name}}; }
    static nlohmann::json wait(double s) { return {{"wait", s}}; }
    static nlohmann::json dump(const std::string& file) { return {{"dump", file}}; }

    // Starts from an explicit array, so that zero taps give an empty list and more steps can be
    // pushed after it.
    static nlohmann::json taps(const std::string& name, int times) {
        nlohmann::json steps = nlohmann::json::array();
        for (int i = 0; i < times; ++i)
            steps.push_back(tap(name));
        return steps;
    }

    static bool shown(const nlohmann::json& d, const std::string& object) {
        for (const auto& name : d["objects"])
            if (name == object)
                return true;
        return false;
    }
};

TEST_F(RouletteRun, ATicketSpinPlayedByNamePaysItsPrizeAndRepeatsExactly) {
    // Three moments of one spin: a second after the start the wheel still turns, ten seconds later
    // it has stopped on its prize, and two seconds after the claim the menu is back.
    const nlohmann::json steps = {tap("OpenRoulet"), tap("SpeedTicket"), wait(1.0),
                                  dump("spin.json"), wait(10.0),         dump("prize.json"),
                                  tap("GetReward"),  wait(2.0),          dump("claimed.json")};
    // Two equal stores, because the first run spends the ticket and saves the prize in its own.
    for (const char* save : {"a", "b"}) {
        prepareStore(dir / save, [](tv::PreferenceStore& s) {
            s.setInt("Tickets", 1);
            s.setInt("Hearts", 5);
        });
    }
    run(dir / "a", steps);
    const nlohmann::json spin = readJson(dir / "spin.json");
    const nlohmann::json prize = readJson(dir / "prize.json");
    const nlohmann::json claimed = readJson(dir / "claimed.json");
    // Kept as text before the second run writes over the file.
    const std::string first = readFile(dir / "claimed.json");
    run(dir / "b", steps);
    EXPECT_EQ(readFile(dir / "claimed.json"), first) << "the same seed, script and clock give the same run";

    EXPECT_EQ(spin["roulette"]["SpinBool"], true);
    EXPECT_GT(spin["roulette"]["RotateSpeed"].get<double>(), 0.0);
    EXPECT_EQ(spin["profile"]["Tickets"], 1) << "taken with the claim, in the prize's save";
    EXPECT_EQ(spin["texts"]["TicketTxt"], "1");

    const int index = prize["roulette"]["RandomIndex"];
    // Both limits must hold before the index is used, as the table does not check it.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, tv::RuletkaModule::kPrizeCount);
    // The prize is looked up from the index the run reports, so the test does not depend on which
    // one seed 5 lands on.
    const tv::RoulettePrize& won = tv::RuletkaModule::kPrizes[static_cast<size_t>(index)];
    EXPECT_EQ(prize["roulette"]["SpinBool"], false);
    EXPECT_EQ(prize["texts"]["PrizeText"], won.Text);
    EXPECT_TRUE(shown(prize, "RewardMenu"));
    EXPECT_FALSE(shown(prize, "RuletkaMenu"));

    // The claim also turns the wheel back to its start, ready for the next spin.
    EXPECT_EQ(claimed["roulette"]["angle"], 0.0);
    EXPECT_EQ(claimed["texts"]["TicketTxt"], "0");
    EXPECT_TRUE(shown(claimed, "RuletkaMenu"));
    const nlohmann::json& p = claimed["profile"];
    // The prize is added to what the store held: with 5 hearts at the start, a prize of 3 would
    // give 8, with no cap at 5. Money of either kind starts at nothing, so there the amount stands
    // alone. A new kind of prize needs its own case here, or its payment goes unchecked.
    switch (won.Kind) {
    case tv::PrizeKind::Hearts:
        EXPECT_EQ(p["Hearts"], 5 + won.Amount);
        break;
    case tv::PrizeKind::Money:
        EXPECT_EQ(p["Money"], won.Amount);
        break;
    case tv::PrizeKind::PremMoney:
        EXPECT_EQ(p["PremMoney"], won.Amount);
        break;
    }
}

TEST_F(RouletteRun, WithoutAVideoTheFreeSpinTellsThePlayer) {
    // Without a video the tap must open the notice and start no spin. The same notice is then
    // closed by tapping its own control.
    run(dir / "save",
        {tap("OpenRoulet"), tap("SpeedReward"), wait(0.2), dump("asked.json"), tap("SetAdsNedostupnoPanel"),
         wait(0.2), dump("closed.json")},
        {"--ads", "none"});
    const nlohmann::json asked = readJson(dir / "asked.json");
    EXPECT_TRUE(shown(asked, "AdsNedostupnoPanel"));
    EXPECT_EQ(asked["roulette"]["SpinBool"], false);
    EXPECT_FALSE(shown(readJson(dir / "closed.json"), "AdsNedostupnoPanel"));
}

TEST_F(RouletteRun, TheDeveloperPanelIsReachedAndUsedByName) {
    // A command of the panel and the world the player is in after it.
    struct Case {
        const char* command;
        int world;
    };
    // The command's name serves three times: as the control to tap, as the save folder and as the
    // trace. AddMoney stays in the main menu, world 0, while the other two lead elsewhere.
    for (const Case& c : {Case{"AddMoney", 0}, Case{"UnlockAllLevels", 3}, Case{"ResetProgress", 1}}) {
        SCOPED_TRACE(c.command);
        const auto save = dir / c.command;
        // Each value differs from what a fresh profile holds, so a reset that skipped one of those
        // checked below would show.
        prepareStore(save, [](tv::PreferenceStore& s) {
            s.setInt("Lvl", 4);
            s.setInt("RecordLvl", 4);
            s.setInt("Money", 300);
            s.setInt("LevelProgressScore2", 1);
        });
        // Five taps on this control open the panel. The money is still 300 afterwards, so the taps
        // themselves pay nothing.
        nlohmann::json steps = taps("TestAddMoney", 5);
        steps.push_back(dump("panel.json"));
        steps.push_back(tap(c.command));
        // Gives the commands that change the world time to get there before the dump.
        steps.push_back(wait(1.5));
        steps.push_back(dump("after.json"));
        run(save, steps);
        const nlohmann::json panel = readJson(dir / "panel.json");
        EXPECT_TRUE(shown(panel, "DebugPanel"));
        EXPECT_EQ(panel["profile"]["Money"], 300);

        const nlohmann::json after = readJson(dir / "after.json");
        EXPECT_EQ(after["world"], c.world);
        const nlohmann::json& store = after["store"];
        if (std::string(c.command) == "AddMoney") {
            // The 300 from the store plus the 1000 that one tap adds.
            EXPECT_EQ(after["profile"]["Money"], 1300);
        } else if (std::string(c.command) == "UnlockAllLevels") {
            // Taken from the running program's own configuration, so the test holds for any number
            // of levels. With three levels, scores 0 to 2 must be stored and RecordLvl must be 2,
            // since levels count from 0. A missing score reads as -1 and fails.
            const int levels = static_cast<int>(after["config"]["LevelsSequence"].size());
            for (int level = 0; level < levels; ++level)
                EXPECT_EQ(store.value("LevelProgressScore" + std::to_string(level), -1), 3) << level;
            EXPECT_EQ(after["profile"]["RecordLvl"], levels - 1);
        } else {
            // The key itself must be gone; a score of 0 left in the store would not do.
            EXPECT_FALSE(store.contains("LevelProgressScore2"));
            EXPECT_EQ(store.value("Lvl", 0), 0) << "the fresh profile is stored at once";
            EXPECT_EQ(after["profile"]["Lvl"], 0);
            EXPECT_EQ(after["profile"]["Money"], 0);
            EXPECT_EQ(after["profile"]["Hearts"], 5);
        }
    }
}

} // namespace
