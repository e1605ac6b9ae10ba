// The win, unlock and lose screens driven through the script runner inside a
// real headless run. The path input is not part of these runs: the game flow's
// own operations park the level's only car (or crash it), and the script taps
// the screens' controls by name as a player would.

#include "RunTarvello.h"

#include "app/Application.h"
#include "game_flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "profile/LoadingSystem.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "ui/UiController.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tvtest;

namespace {

// One second of play before the car parks or crashes.
constexpr int kEventFrame = 60;

struct ScreensRun : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override { dir = makeTempDir("tarvello-screens"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dumpStep(const std::string& name) {
        return R"({"dump": ")" + (dir / name).string() + R"("})";
    }

    // Plays the first level with the script; at the event frame `event` runs
    // on the world's game flow and interface (after `prepare` has set the
    // profile the run should start from).
    void run(const std::string& steps,
             const std::function<void(tv::GameController&, tv::UiController&)>& event,
             const std::function<void()>& prepare = {}) {
        writeFile(dir / "script.json", steps);
        tv::AppOptions options = inProcessRun(dir, kPlayWorld);
        tv::Application app(options);
        ASSERT_EQ(app.startHeadless(), 0);
        for (int frame = 1; !app.scriptDone(); ++frame) {
            app.runHeadlessFrame();
            if (frame == 1 && prepare)
                prepare();
            if (frame == kEventFrame) {
                tv::Engine& engine = app.engine();
                auto* game = findActive<tv::GameController>(engine);
                auto* ui = findActive<tv::UiController>(engine);
                ASSERT_TRUE(game && ui);
                event(*game, *ui);
            }
            ASSERT_LT(frame, 60 * 60) << "the script never ended";
        }
        ASSERT_EQ(app.scriptError(), "");
    }

    static void park(tv::GameController& game, tv::UiController&) { game.Wincheck(); }

    nlohmann::json dump(const std::string& name) { return readJson(dir / name); }

    static bool shown(const nlohmann::json& d, const std::string& object) {
        for (const auto& name : d["objects"])
            if (name == object)
                return true;
        return false;
    }
};

TEST_F(ScreensRun, NextControlBuildsTheNextLevelInPlaceWhenNoCarIsLeftToUnlock) {
    // The menu opens a second after the car parks; the tap needs its way-on control.
    run("[{\"wait\": 3.5}, " + dumpStep("menu.json") + ", {\"tap\": \"NextLevel\"}, {\"wait\": 1}, " +
            dumpStep("waiting.json") + ", {\"wait\": 1.5}, " + dumpStep("next.json") + "]",
        park, [] { tv::Profile::UnlockCarIndex = -1; });
    const nlohmann::json menu = dump("menu.json");
    EXPECT_TRUE(shown(menu, "WinMenu"));
    EXPECT_TRUE(shown(menu, "ContinueButton"));
    EXPECT_EQ(menu["texts"]["PlayerScoreCounterTxt"], "1");
    EXPECT_EQ(menu["profile"]["Lvl"], 1);
    EXPECT_EQ(menu["profile"]["IsNewLevel"], true);

    // The reward is credited at once; the level is rebuilt 1.5 seconds after going on.
    const nlohmann::json waiting = dump("waiting.json");
    EXPECT_EQ(waiting["profile"]["Money"], 100);
    EXPECT_TRUE(shown(waiting, "WinMenu"));
    EXPECT_FALSE(shown(waiting, "BlackoutOn"));

    const nlohmann::json next = dump("next.json");
    EXPECT_EQ(next["world"], kPlayWorld);
    EXPECT_FALSE(shown(next, "WinMenu"));
    EXPECT_EQ(next["texts"]["LevelTxt"], "LEVEL 2");
    EXPECT_EQ(next["game"]["WinBool"], false);
    EXPECT_EQ(next["game"]["MoveCount"], 0);
    EXPECT_EQ(next["store"]["LevelProgressScore0"], 3);
}

TEST_F(ScreensRun, UnlockScreenFillsThenContinueBuildsTheNextLevel) {
    run("[{\"wait\": 3.5}, {\"tap\": \"NextLevel\"}, {\"wait\": 0.3}, " + dumpStep("start.json") +
            ", {\"wait\": 2.5}, " + dumpStep("filled.json") +
            ", {\"tap\": \"ContinueVoid\"}, {\"wait\": 1}, " + dumpStep("next.json") + "]",
        park);
    const nlohmann::json start = dump("start.json");
    EXPECT_TRUE(shown(start, "UnlockMenu"));
    EXPECT_FALSE(shown(start, "WinMenu"));
    EXPECT_TRUE(shown(start, "UnlockCarRenderBlackObject"));
    EXPECT_TRUE(shown(start, "UIBlocker")) << "no control reacts while the bar fills";
    EXPECT_EQ(start["texts"]["PercentText"], "0%");
    EXPECT_EQ(start["profile"]["UnlockPercent"], 25);

    const nlohmann::json filled = dump("filled.json");
    EXPECT_EQ(filled["texts"]["PercentText"], "25%");
    EXPECT_TRUE(shown(filled, "UnlockContinueButton"));
    EXPECT_FALSE(shown(filled, "UnlockRewardButton"));
    EXPECT_FALSE(shown(filled, "UIBlocker"));

    const nlohmann::json next = dump("next.json");
    EXPECT_EQ(next["world"], kPlayWorld);
    EXPECT_FALSE(shown(next, "UnlockMenu"));
    EXPECT_EQ(next["texts"]["LevelTxt"], "LEVEL 2");
    EXPECT_EQ(next["profile"]["UnlockPercent"], 25);
}

TEST_F(ScreensRun, AFullBarRevealsTheCarAndGivingItUpPicksAnother) {
    int32_t carBefore = -1;
    run("[{\"wait\": 3.5}, {\"tap\": \"NextLevel\"}, {\"wait\": 2}, " + dumpStep("full.json") +
            ", {\"tap\": \"LoseCarVoid\"}, {\"wait\": 1}, " + dumpStep("next.json") + "]",
        [&carBefore](tv::GameController& game, tv::UiController& ui) {
            tv::Profile::UnlockPercent = 90;
            carBefore = tv::Profile::UnlockCarIndex;
            park(game, ui);
        });
    const nlohmann::json full = dump("full.json");
    EXPECT_EQ(full["texts"]["PercentText"], "Unlocked");
    EXPECT_TRUE(shown(full, "UnlockCarRenderObject"));
    EXPECT_FALSE(shown(full, "UnlockCarRenderBlackObject"));
    EXPECT_TRUE(shown(full, "UnlockRewardButton"));
    EXPECT_TRUE(shown(full, "UnlockLoseCarButton"));
    EXPECT_FALSE(shown(full, "UnlockContinueButton"));

    const nlohmann::json next = dump("next.json");
    EXPECT_EQ(next["texts"]["LevelTxt"], "LEVEL 2");
    EXPECT_EQ(next["profile"]["UnlockPercent"], 0);
    EXPECT_NE(next["profile"]["UnlockCarIndex"], carBefore);
}

TEST_F(ScreensRun, HomeAndRetryLeaveTheWinMenuByAWorldLoad) {
    struct Case {
        const char* control;
        int world;
        int lvl;
        bool isNewLevel;
    };
    // Home keeps the won level; retry goes back to it.
    for (const Case& c : {Case{"HomeButton", 1, 1, false}, Case{"Restart", kPlayWorld, 0, false}}) {
        SCOPED_TRACE(c.control);
        run(std::string("[{\"wait\": 3.5}, {\"tap\": \"") + c.control + "\"}, {\"wait\": 1}, " +
                dumpStep("d.json") + "]",
            park);
        const nlohmann::json d = dump("d.json");
        EXPECT_EQ(d["world"], c.world);
        EXPECT_EQ(d["profile"]["Lvl"], c.lvl);
        EXPECT_EQ(d["profile"]["IsNewLevel"], c.isNewLevel);
        std::filesystem::remove_all(dir / "save");
    }
}

TEST_F(ScreensRun, LosePresentationRevealsItsControlsInTurn) {
    // After the crash the banner swaps for the lose reason, then the menu, the
    // offer and the restart control arrive.
    // Samples at 0.05, 0.6, 1.4, 1.75 and 2.4 seconds after the presentation starts.
    run("[{\"wait\": 1.05}, " + dumpStep("0.json") + ", {\"wait\": 0.55}, " + dumpStep("1.json") +
            ", {\"wait\": 0.8}, " + dumpStep("2.json") + ", {\"wait\": 0.35}, " + dumpStep("3.json") +
            ", {\"wait\": 0.65}, " + dumpStep("4.json") + ", {\"tap\": \"Restart\"}, {\"wait\": 1}, " +
            dumpStep("5.json") + "]",
        [](tv::GameController& game, tv::UiController& ui) {
            game.StaticLose();
            ui.StartLosePresentation();
        });
    const nlohmann::json blocked = dump("0.json");
    EXPECT_TRUE(shown(blocked, "UIBlocker"));
    EXPECT_TRUE(shown(blocked, "FailTxtObject"));
    EXPECT_FALSE(shown(blocked, "LoseMenu"));

    const nlohmann::json reason = dump("1.json");
    EXPECT_FALSE(shown(reason, "FailTxtObject"));
    EXPECT_TRUE(shown(reason, "CarsOutTxt"));
    EXPECT_FALSE(shown(reason, "LoseMenu"));

    const nlohmann::json menu = dump("2.json");
    EXPECT_TRUE(shown(menu, "LoseMenu"));
    EXPECT_FALSE(shown(menu, "losemenu_AdsButton"));
    EXPECT_FALSE(shown(menu, "UIBlocker"));

    const nlohmann::json offer = dump("3.json");
    EXPECT_TRUE(shown(offer, "losemenu_AdsButton"));
    EXPECT_FALSE(shown(offer, "losemenu_RestartButton"));

    EXPECT_TRUE(shown(dump("4.json"), "losemenu_RestartButton"));

    // Hearts remain, so restarting replays the level in the play world.
    const nlohmann::json again = dump("5.json");
    EXPECT_EQ(again["world"], kPlayWorld);
    EXPECT_EQ(again["profile"]["Hearts"], 4);
    EXPECT_FALSE(shown(again, "LoseMenu"));
}

} // namespace
