// The rules the monkey holds a run's dump to: each catches its fault, and a
// sound dump passes them all.

#include "RunTarvello.h"

#include "app/Monkey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using nlohmann::json;

// The baseline that each case copies and then spoils in one place, so it must itself break no
// rule. Several values sit at an edge that has to be let through: Money is the highest 32-bit int,
// Place and UnlockCarIndex are negative, and HeartsPanelValueTxt is empty. Lvl 3 passes although
// LevelsSequence has two entries, so a level may lie beyond the sequence. The one reminder falls
// 600 seconds after the clock, the length of HeartsSpawnTime.
json soundDump() {
    return json::parse(R"({
        "world": 2,
        "clock": {"text": "12/23/2026 2:05:09 PM", "epoch": 1798034709},
        "profile": {"Hearts": 4, "Lvl": 3, "RecordLvl": 3, "LvlRandom": 0, "Money": 2147483647, "PremMoney": 0,
                    "Tickets": 1, "UnlockPercent": 25, "LvlReward": 1, "LvlInter": 1, "Place": -40,
                    "UnlockCarIndex": -1, "PlayerCarIndex": 0, "PlayerColorIndex": 0, "PlayerLampIndex": 0},
        "store": {"Hearts": 4, "Money": 2147483647},
        "config": {"HeartsSpawnTime": 600, "LevelReward": 100, "UnlockPercentBoost": 25,
                   "LevelsSequence": [0, 1], "CarCosts": [0, 750], "SkinCosts": [0]},
        "game": {"folower": {"Position": 3.5, "Speed": 0.2}, "player_cars": [{"position": [1, 0, 2]}]},
        "notifications": [{"fire_time_text": "12/23/2026 2:15:09 PM"}],
        "texts": {"HeartTimerTxt": "09:59", "HeartsValueTxt": "4 / 5", "LevelTxt": "LEVEL 4", "MoneyText": "2.1B",
                  "HeartsPanelValueTxt": ""}
    })");
}

TEST(MonkeyRules, EachBrokenRuleIsNamedAndASoundDumpPasses) {
    // The 4 is the number of worlds and true says that the game has saved its store. This check
    // comes first because a fault in the baseline would also turn up in the cases below.
    EXPECT_TRUE(tv::monkeyViolations(soundDump(), 4, true).empty());
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        // A part of the first message reported, not the whole of it.
        const char* says;
    };
    // The large numbers are what int overflow leaves behind: 2147483647 plus 53 wraps to
    // -2147483596, and one past the highest level number gives -2147483648. The timer text
    // 35791394:05 stands for 2147483645 seconds.
    const Case cases[] = {
        {"hearts below zero", [](json& d) { d["profile"]["Hearts"] = -1; }, "/profile/Hearts is -1"},
        {"money wrapped", [](json& d) { d["profile"]["Money"] = -2147483596; },
         "/profile/Money is -2147483596"},
        {"a stored count out of range", [](json& d) { d["store"]["Hearts"] = 2147483647; }, "/store/Hearts"},
        {"a level past the last", [](json& d) { d["profile"]["Lvl"] = 2147483647; }, "/profile/Lvl"},
        {"a world that is none", [](json& d) { d["world"] = 7; }, "/world is 7"},
        {"a NaN", [](json& d) { d["game"]["folower"]["Speed"] = std::numeric_limits<double>::quiet_NaN(); },
         "/game/folower/Speed is not a finite number"},
        {"a NaN written out", [](json& d) { d["game"]["folower"]["Position"] = nullptr; },
         "/game/folower/Position is missing or not a number"},
        {"a car under the ground",
         [](json& d) {
             // Replaces the whole position with a new three-number array; the middle number is the
             // height, 0 in the sound dump and -7.9 here.
             d["game"]["player_cars"][0]["position"] = {14.6, -7.9, 215.1};
         },
         "a player car stands off the lot"},
        {"a negative reward", [](json& d) { d["config"]["LevelReward"] = -1000; }, "/config/LevelReward"},
        {"no heart period", [](json& d) { d["config"]["HeartsSpawnTime"] = 0; }, "/config/HeartsSpawnTime"},
        {"a sequence entry below zero", [](json& d) { d["config"]["LevelsSequence"][1] = -5; },
         "/config/LevelsSequence/1"},
        {"no cars to buy", [](json& d) { d["config"]["CarCosts"] = json::array(); },
         "/config/CarCosts is empty"},
        {"an empty clock text", [](json& d) { d["clock"]["text"] = ""; }, "the clock reads \"\""},
        {"reminders piling up", [](json& d) { d["notifications"].push_back(d["notifications"][0]); },
         "2 reminders are scheduled"},
        {"a timer past a day", [](json& d) { d["texts"]["HeartTimerTxt"] = "35791394:05"; },
         "the label HeartTimerTxt reads \"35791394:05\""},
        {"a count below zero", [](json& d) { d["texts"]["HeartsValueTxt"] = "-1 / 5"; }, "HeartsValueTxt"},
        {"a wrapped level number", [](json& d) { d["texts"]["LevelTxt"] = "LEVEL -2147483648"; }, "LevelTxt"},
        {"negative money", [](json& d) { d["texts"]["MoneyText"] = "-2.1B"; }, "MoneyText"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one fault never carries over into the next.
        json dump = soundDump();
        c.breakIt(dump);
        const std::vector<std::string> found = tv::monkeyViolations(dump, 4, true);
        // Must stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(found.empty()) << c.what;
        // Only the first message is compared, so the broken rule has to be the first one reported;
        // further messages do not matter.
        EXPECT_NE(found.front().find(c.says), std::string::npos) << c.what << ": " << found.front();
    }
    // The arena, when registered, is a world too; stored keys count only once the game saved them.
    json arena = soundDump();
    // Worlds count from 0, so 4 is the last number allowed once five worlds are registered.
    arena["world"] = 4;
    EXPECT_TRUE(tv::monkeyViolations(arena, 5, true).empty());
    json planted = soundDump();
    planted["store"]["Hearts"] = -7;
    EXPECT_TRUE(tv::monkeyViolations(planted, 4, false).empty());
}

TEST(MonkeyRun, ASoundRunLeavesNothingInTheTemporaryFolder) {
    const auto dir = tvtest::makeTempDir("tarvello-monkey-cleanup");
    for (const bool givenSave : {false, true}) {
        SCOPED_TRACE(givenSave ? "with --save-dir" : "its own save");
        const auto tmp = dir / (givenSave ? "tmp-given" : "tmp-own");
        // The folder has to exist before the check below, because is_empty throws on a missing
        // path.
        std::filesystem::create_directories(tmp);
        std::vector<std::string> args = {"--seed", "3"};
        // The given save lies beside tmp, not inside it, so the files it keeps do not count as
        // leftovers.
        if (givenSave)
            args.insert(args.end(), {"--save-dir", (dir / "save").string()});
        args.insert(args.end(), {"monkey", "--seconds", "2"});
        const pid_t pid = tvtest::launchTarvello(args, {"TMPDIR=" + tmp.string()});
        ASSERT_GT(pid, 0);
        EXPECT_EQ(tvtest::waitTarvello(pid), 0);
        // Checked only after the wait, as a program still running may have files open there.
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
    std::filesystem::remove_all(dir);
}

} // namespace
