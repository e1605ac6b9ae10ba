// The game flow's side of the ads: a rewarded request, the payout by the
// placement table once the video has been watched and closed, early closes
// and failures, the interstitial's end, and the subscription that lives and
// dies with the world. The interface and the roulette are recording doubles.

#include "driving/LinkDoubles.h"
#include "game_flow/ScriptedAds.h"

#include "common/RouletteLink.h"
#include "game_flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "profile/Profile.h"

#include <gtest/gtest.h>

namespace tv::test {

namespace {

// Counts the spins that a reward asks for, so a test can tell a spin from a payout on the screens
// double.
class RouletteDouble final : public ComponentOf<RouletteDouble, RouletteLink> {
public:
    void GetSpeedReward() override { ++spins; }
    unsigned phases() const override { return 0; }
    int spins = 0;
};

// Builds a world with the controller and its two doubles and hands a scripted ads service to the
// engine. Tests call the controller or raise ads events, then read the calls recorded by the
// doubles.
class AdsFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Profile::ResetToDefaults();
        // Set before load(), because the controller subscribes to this service on its first
        // activation.
        engine.services().ads = &ads;
        engine.registerWorld(0, [](World& world) {
            Object* o = world.createObject("GameController");
            GameController* game = o->addComponent<GameController>();
            // A world without a level, so the flow builds nothing.
            game->mode = GameMode::RoadMap;
            game->uiController = world.createObject("Screens")->addComponent<ScreensDouble>();
            game->ruletkaModule = world.createObject("Roulette")->addComponent<RouletteDouble>();
        });
        load();
    }

    // ads is declared after engine and so destroyed before it; shutting down here ends the world
    // while the service it subscribed to still exists.
    void TearDown() override { engine.shutdown(); }

    // Can be called again to replace the world. The three pointers are fetched anew, since the old
    // world's objects go with it.
    void load() {
        engine.loadWorldNow(0);
        // Its first activation subscribes the controller.
        engine.runFrame(1.0 / 60.0);
        game = engine.world()->find("GameController")->getComponent<GameController>();
        screens = engine.world()->find("Screens")->getComponent<ScreensDouble>();
        roulette = engine.world()->find("Roulette")->getComponent<RouletteDouble>();
    }

    Engine engine;
    ScriptedAds ads;
    GameController* game = nullptr;
    ScreensDouble* screens = nullptr;
    RouletteDouble* roulette = nullptr;
};

TEST_F(AdsFlowTest, AWatchedVideoPaysTheRowOfItsPlacementAndRestartsThePacing) {
    struct Case {
        const char* placement;
        const char* payout; // "" when none, "spin" for the roulette
    };
    // The lookup minds upper and lower case: getx3money pays nothing while GetX3Money pays.
    const Case cases[] = {
        {"RoadMapOffer", "GetRewardRoadMapOffer"},
        {"LastChance", "GetRewardAddLastChance"},
        {"GetX3Money", "GetRewardGetX3money"},
        {"GetExtraMoney", "GetRewardExtraMoney"},
        {"GarrageMoney", "GetRewardGarrageMoney"},
        {"HeartRV", "GetRewardAddHeart"},
        {"UnlockCar", "GetRewardUnlocCar"},
        {"Spin", "spin"},
        {"getx3money", ""},
        {"Bonus", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        screens->calls.clear();
        roulette->spins = 0;
        // Starts away from 0, so that the reset at the end can be seen.
        Profile::LvlInter = 2;
        game->ShowRewardedVideo(c.placement);
        EXPECT_EQ(screens->calls, "SetUiBlocker(true);");
        EXPECT_EQ(ads.shows.back(), std::string("rewarded ") + c.placement);
        EXPECT_EQ(game->PlacementName, c.placement);
        ads.rewarded(c.placement);
        EXPECT_TRUE(game->RewardBool);
        EXPECT_EQ(screens->calls, "SetUiBlocker(true);") << "the payout waits for the close";
        ads.closed(c.placement);
        const std::string payout = c.payout;
        const std::string paid = payout.empty() || payout == "spin" ? "" : payout + ";";
        // The blocker comes down before the payout call. A spin goes to the roulette and an
        // unknown placement to nobody, so both leave the screens with the blocker calls alone.
        EXPECT_EQ(screens->calls, "SetUiBlocker(true);SetUiBlocker(false);" + paid);
        EXPECT_EQ(roulette->spins, payout == "spin" ? 1 : 0);
        EXPECT_FALSE(game->RewardBool);
        // Holds for the rows without a payout too: the watched video counts, not what it paid.
        EXPECT_EQ(Profile::LvlInter, 0);
    }
}

TEST_F(AdsFlowTest, AVideoClosedBeforeItsRewardOrFailingOnlyTakesTheBlockerDown) {
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failed" : "closed early");
        screens->calls.clear();
        Profile::LvlInter = 2;
        game->ShowRewardedVideo("HeartRV");
        if (failed)
            ads.showFailed("HeartRV");
        else
            ads.closed("HeartRV");
        EXPECT_EQ(screens->calls, "SetUiBlocker(true);SetUiBlocker(false);");
        // No reward came, so the pacing keeps its 2.
        EXPECT_EQ(Profile::LvlInter, 2);
        // A later close pays nothing either: the reward belonged to no video.
        ads.closed("HeartRV");
        EXPECT_EQ(screens->calls, "SetUiBlocker(true);SetUiBlocker(false);SetUiBlocker(false);");
    }
}

TEST_F(AdsFlowTest, WithoutAVideoTheRequestOpensTheNoVideoPanelAndNeverBlocks) {
    ads.rewardedReady = false;
    game->ShowRewardedVideo("GetX3Money");
    // With no video shown, no close would come to take a blocker down, so the panel call must be
    // the only one.
    EXPECT_EQ(screens->calls, "AdsNotAvilliable;");
    EXPECT_TRUE(ads.shows.empty());
    EXPECT_TRUE(game->PlacementName.empty());
}

TEST_F(AdsFlowTest, TheInterstitialsEndGoesOnWithTheNavigationAndOnlyAClosedOneRestartsThePacing) {
    Profile::LvlInter = 4;
    game->ShowInterAd("is_level_complete");
    EXPECT_EQ(ads.shows, std::vector<std::string>{"interstitial is_level_complete"});
    ads.interstitialFailed("is_level_complete");
    EXPECT_EQ(screens->calls, "InterClosedOrFailedToLoad;");
    // A failure moves the navigation on but leaves the count at 4; the close below sets it to 0.
    EXPECT_EQ(Profile::LvlInter, 4);
    ads.interstitialClosed("is_level_complete");
    EXPECT_EQ(screens->calls, "InterClosedOrFailedToLoad;InterClosedOrFailedToLoad;");
    EXPECT_EQ(Profile::LvlInter, 0);
    ads.interstitialReady = false;
    EXPECT_FALSE(game->InterReadyToShow());
}

TEST_F(AdsFlowTest, EachWorldsControllerHearsTheAdsOnlyWhileItsWorldLasts) {
    game->ShowRewardedVideo("Spin");
    // Leaves the reward pending in the old controller, one close away from a spin.
    ads.rewarded("Spin");
    load();
    // The new world's controller has asked for nothing: the old video pays nobody.
    ads.closed("Spin");
    // screens is the new world's double by now. Its single call shows that the new controller
    // heard the close and had no reward pending.
    EXPECT_EQ(screens->calls, "SetUiBlocker(false);");
    EXPECT_EQ(roulette->spins, 0);
}

} // namespace

} // namespace tv::test
