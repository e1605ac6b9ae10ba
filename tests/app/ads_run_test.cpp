// The ads end to end, in real headless runs driven by scripts: the win
// menu's video offer under every --ads mode, the interstitial gate before
// going on, and the dump's ads section. The level's only car is parked by
// the game flow itself; the script taps the screens as a player would.

#include "RunTarvello.h"

#include "app/Application.h"
#include "game_flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/LoadingSystem.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tvtest;

namespace {

// Counted at 60 frames a second. The waits in the scripts run from the start of the game, so
// moving this frame shifts when the win menu opens and with it the tap times below.
constexpr int kParkFrame = 60;

// Each test gets its own folder, which holds the save store, the script, the remote config and the
// dumps. A test calls run() with its steps and then reads back the dumps those steps wrote.
struct AdsRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-ads"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Gives one script step without a comma, so the caller has to place the commas. The path goes
    // into the JSON as it is and must not hold quotes or backslashes.
    std::string dumpStep(const std::string& name) const {
        return R"({"dump": ")" + (dir / name).string() + R"("})";
    }

    // Plays the first level under `ads`, parks its car a second in and runs
    // the steps. The level has been won before, so the win menu offers its
    // video; no car is left to unlock, so going on builds the next level.
    void run(const std::string& ads, const std::string& steps, const nlohmann::json& remote = nullptr,
             const std::function<void(tv::PreferenceStore&)>& fill = {}) {
        // Some tests call run() several times in one folder. Without this, money and counters of
        // the earlier run would leak into the next.
        std::filesystem::remove_all(dir / "save");
        // The caller's fill comes after the level's score, so it can add values or replace that
        // one.
        prepareStore(dir / "save", [&fill](tv::PreferenceStore& store) {
            store.setInt("LevelProgressScore0", 3);
            if (fill)
                fill(store);
        });
        writeFile(dir / "script.json", steps);
        tv::AppOptions options = inProcessRun(dir, kPlayWorld);
        options.ads = ads;
        // With a null remote no file is written or named, and the run keeps its built-in tuning.
        if (!remote.is_null()) {
            writeFile(dir / "remote.json", remote.dump());
            options.remoteConfig = (dir / "remote.json").string();
        }
        tv::Application app(options);
        ASSERT_EQ(app.startHeadless(), 0);
        for (int frame = 1; !app.scriptDone(); ++frame) {
            app.runHeadlessFrame();
            // Set once the game has run a frame, and long before the parking at frame 60 leads to
            // the win.
            if (frame == 1)
                tv::Profile::UnlockCarIndex = -1;
            // Calls the win check directly on the active GameController, so the scripts need not
            // drive the car.
            if (frame == kParkFrame)
                for (tv::Object* o : app.engine().world()->activeObjects())
                    if (auto* game = o->getComponent<tv::GameController>())
                        game->Wincheck();
            // A cap of 7200 frames, or 120 seconds of game time, so that a stuck script fails the
            // test and does not hang it.
            ASSERT_LT(frame, 60 * 120) << "the script never ended";
        }
        // A script can be done and still have failed, so its error text is checked separately.
        ASSERT_EQ(app.scriptError(), "");
    }

    nlohmann::json dump(const std::string& name) const { return readJson(dir / name); }

    static bool shown(const nlohmann::json& d, const std::string& object) {
        // On a const value this operator needs the key to exist, so the dump must hold an
        // "objects" list of names.
        for (const auto& name : d["objects"])
            if (name == object)
                return true;
        return false;
    }

    // The ads log as "event placement" lines.
    static std::vector<std::string> adsLog(const nlohmann::json& d) {
        std::vector<std::string> out;
        for (const auto& entry : d["ads"]["log"])
            out.push_back(entry["event"].get<std::string>() + " " + entry["placement"].get<std::string>());
        return out;
    }
};

// The win menu's video offer appears 0.5 s after the menu, which opens 1 s
// after the parking: 3.5 s into the run it can be tapped.
const std::string kOffer = R"({"wait": 3.5}, {"tap": "RewardGetX3money"})";

TEST_F(AdsRun, WatchingTheTripleRewardPaysTheAdsRewardAndGoesOn) {
    run("watch", "[" + kOffer + ", {\"wait\": 4.2}, " + dumpStep("playing.json") + ", {\"wait\": 6}, " +
                     dumpStep("paid.json") + ", {\"wait\": 2.5}, " + dumpStep("next.json") + "]");
    const nlohmann::json playing = dump("playing.json");
    EXPECT_TRUE(shown(playing, "AdScreen"));
    EXPECT_TRUE(shown(playing, "UIBlocker"));
    EXPECT_EQ(playing["texts"]["AdCountdown"], "Reward in 6");
    EXPECT_EQ(playing["ads"]["showing"]["placement"], "GetX3Money");

    const nlohmann::json paid = dump("paid.json");
    EXPECT_FALSE(shown(paid, "AdScreen"));
    EXPECT_EQ(paid["profile"]["Money"], 300) << "the ads reward, in place of the level's";
    // The win adds one to this counter and the watched video sets it back to 0; the next test,
    // where no video pays, finds 1.
    EXPECT_EQ(paid["profile"]["LvlInter"], 0);
    EXPECT_EQ(adsLog(paid), (std::vector<std::string>{"show_rewarded_video GetX3Money",
                                                      "rewarded_video_rewarded GetX3Money",
                                                      "rewarded_video_closed GetX3Money"}));

    const nlohmann::json next = dump("next.json");
    EXPECT_EQ(next["texts"]["LevelTxt"], "LEVEL 2");
    // Still 300: building the next level must not pay the reward a second time.
    EXPECT_EQ(next["profile"]["Money"], 300);
}

// Runs the same taps with an ad that is closed early and with one that fails to show. In neither
// log is there a rewarded event.
TEST_F(AdsRun, AVideoClosedEarlyOrFailingPaysNothingAndFreesTheWinMenu) {
    struct Case {
        const char* mode;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"close", {"show_rewarded_video GetX3Money", "rewarded_video_closed GetX3Money"}},
        {"fail", {"show_rewarded_video GetX3Money", "rewarded_video_show_failed GetX3Money"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        run(c.mode, "[" + kOffer + ", {\"wait\": 2}, " + dumpStep("after.json") + "]");
        const nlohmann::json after = dump("after.json");
        EXPECT_EQ(adsLog(after), c.log);
        EXPECT_EQ(after["profile"]["Money"], 100) << "the win paid its own reward, no video paid out";
        EXPECT_EQ(after["profile"]["LvlInter"], 1);
        // A blocker left up would lock the player out of the menu, so it must be gone while the
        // video button is still there.
        EXPECT_FALSE(shown(after, "UIBlocker"));
        EXPECT_TRUE(shown(after, "winmenu_AdsButton"));
    }
}

// Takes one dump with the panel open and one after the tap that closes it.
TEST_F(AdsRun, WithNoVideoTheOfferOpensTheNoVideoPanel) {
    run("none", "[" + kOffer + ", {\"wait\": 0.5}, " + dumpStep("panel.json") +
                    ", {\"tap\": \"SetAdsNedostupnoPanel\"}, {\"wait\": 0.5}, " + dumpStep("closed.json") +
                    "]");
    const nlohmann::json panel = dump("panel.json");
    EXPECT_TRUE(shown(panel, "AdsNedostupnoPanel"));
    EXPECT_EQ(panel["texts"]["AdsNedostupnoTitle"], "No video right now");
    EXPECT_FALSE(shown(panel, "UIBlocker"));
    // With no video to show, not even a show event may be logged.
    EXPECT_TRUE(adsLog(panel).empty());
    EXPECT_EQ(panel["haptics"].back(), "Medium");
    const nlohmann::json closed = dump("closed.json");
    EXPECT_FALSE(shown(closed, "AdsNedostupnoPanel"));
    // Exactly one more haptic, from the closing tap.
    EXPECT_EQ(closed["haptics"].size(), panel["haptics"].size() + 1);
}

TEST_F(AdsRun, GoingOnShowsAnInterstitialOnlyWhenAllFourConditionsHold) {
    // Remote tuning that switches interstitials on and lets the first level through; the cases
    // below change one condition at a time from here.
    const nlohmann::json on = {{"B_INTERSTITIAL_ADS", true}, {"I_FIRST_IS_LEVEL_INDEX", 1}};
    struct Case {
        const char* name;
        const char* ads;
        nlohmann::json remote;
        int32_t lvlInter; // before the win, which adds one
        bool shown;
    };
    // The win adds one before the check, so 2 becomes 3 and shows the ad, while 1 becomes 2 and
    // does not. The last three cases start from 5, so that the count is high enough and only the
    // condition named in the case can hold the ad back.
    const Case cases[] = {
        {"all hold", "available", on, 2, true},
        {"two wins since the last", "available", on, 1, false},
        {"built-in tuning: interstitials off", "available", nullptr, 5, false},
        {"before the first level for them",
         "available",
         {{"B_INTERSTITIAL_ADS", true}, {"I_FIRST_IS_LEVEL_INDEX", 2}},
         5,
         false},
        {"none ready", "none", on, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t lvlInter = c.lvlInter;
        // The first dump comes 0.5 s after the tap on NextLevel and the second 3 s later, to catch
        // the interstitial both before and after it can be closed.
        run(c.ads,
            R"([{"wait": 3.5}, {"tap": "NextLevel"}, {"wait": 0.5}, )" + dumpStep("going.json") +
                R"(, {"wait": 3}, )" + dumpStep("closable.json") + "]",
            c.remote, [lvlInter](tv::PreferenceStore& store) { store.setInt("LvlInter", lvlInter); });
        const nlohmann::json going = dump("going.json");
        EXPECT_EQ(shown(going, "AdInterstitial"), c.shown);
        if (!c.shown) {
            // Straight on: the level's reward is being counted in.
            EXPECT_EQ(going["profile"]["Money"], 100);
            EXPECT_TRUE(adsLog(going).empty());
            continue;
        }
        EXPECT_EQ(going["profile"]["Money"], 100) << "paid with the win, before any ad";
        EXPECT_EQ(adsLog(going), std::vector<std::string>{"show_interstitial is_level_complete"});
        // The close button must be missing half a second in and present 3.5 s in.
        EXPECT_FALSE(shown(going, "AdClose"));
        EXPECT_TRUE(shown(dump("closable.json"), "AdClose"));
    }
}

// Waits 3.2 s after NextLevel, by when the close button has to be up, or the tap on it has nothing
// to hit.
TEST_F(AdsRun, ClosingTheInterstitialGoesOnAndRestartsThePacing) {
    run("available",
        R"([{"wait": 3.5}, {"tap": "NextLevel"}, {"wait": 3.2}, {"tap": "AdClose"}, {"wait": 0.2}, )" +
            dumpStep("closed.json") + R"(, {"wait": 2}, )" + dumpStep("next.json") + "]",
        {{"B_INTERSTITIAL_ADS", true}, {"I_FIRST_IS_LEVEL_INDEX", 0}},
        [](tv::PreferenceStore& store) { store.setInt("LvlInter", 2); });
    const nlohmann::json closed = dump("closed.json");
    EXPECT_EQ(adsLog(closed), (std::vector<std::string>{"show_interstitial is_level_complete",
                                                        "interstitial_closed is_level_complete"}));
    // The store started at 2 and the win made it 3; closing the interstitial sets it to 0, so the
    // count towards the next one starts over.
    EXPECT_EQ(closed["profile"]["LvlInter"], 0);
    EXPECT_EQ(closed["profile"]["Money"], 100);
    EXPECT_EQ(dump("next.json")["texts"]["LevelTxt"], "LEVEL 2");
}

// Compares the whole dump, not just its ads part. Both runs begin with a cleared save folder and
// the same fixed clock, so any difference comes from the game itself.
TEST_F(AdsRun, EqualRunsDumpEqualAdsSections) {
    const std::string steps = "[" + kOffer + ", {\"wait\": 11}, " + dumpStep("a.json") + "]";
    run("watch", steps);
    // Read before the second run, which writes its dump to the same path.
    const std::string first = readFile(dir / "a.json");
    run("watch", steps);
    EXPECT_EQ(readFile(dir / "a.json"), first);
    EXPECT_EQ(dump("a.json")["ads"]["mode"], "watch");
}

// Runs the real program as a child process and not through run(), so no store is prepared and no
// car is parked. The dump is taken 10.3 s after the video starts, late enough for it to have
// closed and early enough to catch the wheel still turning.
TEST_F(AdsRun, AWatchedSpinVideoSetsTheMainMenusWheelTurning) {
    writeFile(dir / "script.json",
              R"([{"wait": 1}, {"tap": "OpenRoulet"}, {"tap": "SpeedReward"}, {"wait": 10.3}, )" +
                  dumpStep("spin.json") + "]");
    const RunResult r =
        runTarvello({"--headless", "--save-dir", (dir / "save").string(), "--clock", "1798034709", "--ads",
                     "watch", "--script", (dir / "script.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json spin = dump("spin.json");
    EXPECT_EQ(adsLog(spin),
              (std::vector<std::string>{"show_rewarded_video Spin", "rewarded_video_rewarded Spin",
                                        "rewarded_video_closed Spin"}));
    EXPECT_EQ(spin["roulette"]["SpinBool"], true);
    EXPECT_EQ(spin["profile"]["LvlInter"], 0);
}

// Needs no folder, hence no fixture. Zero seconds keeps the run short should the mode be accepted
// after all.
TEST(AdsOption, RefusesAnUnknownMode) {
    const RunResult result = runTarvello({"--headless", "--ads", "sometimes", "--seconds", "0"});
    EXPECT_EQ(result.exitCode, 2);
    // The message has to name the option, so that the user can tell which argument was refused.
    EXPECT_NE(result.output.find("--ads"), std::string::npos);
}

} // namespace
