// The desktop ads: what each mode makes ready and which events follow, when
// they arrive, the ad screens and their close control, the log, and an ad
// that outlives a world load.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/DesktopAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQueries.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A world whose whole screen is one button, to tell whether a press got past the ad.
void buildCoveredWorld(World& world, int* clicks) {
    Object* canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    Object* cover = world.createObject("Cover", &canvas->node());
    cover->addComponent<UiRect>()->stretch();
    cover->addComponent<Image>();
    // The pointer is copied into the handler, so the counter it points to has to outlive the
    // world.
    cover->addComponent<Button>()->onClick = [clicks] { ++*clicks; };
}

// Runs DesktopAds in a chosen mode over two covered worlds and writes each listener event into
// heard as the event and its placement, such as "rewarded Spin". Tests call start themselves,
// because the mode differs from test to test.
struct AdsFixture : ::testing::Test {
    Engine engine;
    std::unique_ptr<DesktopAds> ads;
    UiSystem ui;
    std::vector<std::string> heard;
    int clicks = 0;

    // Can be called again after engine.shutdown(), which the table test does for each row. The ads
    // are registered as service and module before world 0 loads, and the listener goes on the new
    // DesktopAds, so nothing is heard from an earlier one.
    void start(AdsMode mode) {
        ads = std::make_unique<DesktopAds>(engine, mode);
        engine.services().ads = ads.get();
        engine.input().setScreenSize({540, 960});
        int* counter = &clicks;
        // Both worlds are built alike, so a test can load world 1 under an ad and still have a
        // button that counts presses.
        for (int index : {0, 1})
            engine.registerWorld(index, [counter](World& w) { buildCoveredWorld(w, counter); });
        engine.addModule(ads.get());
        engine.addModule(&ui);
        engine.loadWorldNow(0);
        AdsListener l;
        l.rewardedVideoRewarded = [this](const std::string&, const AdInfo& i) { hear("rewarded", i); };
        l.rewardedVideoClosed = [this](const AdInfo& i) { hear("rewarded closed", i); };
        l.rewardedVideoShowFailed = [this](const AdInfo& i) { hear("rewarded failed", i); };
        l.interstitialClosed = [this](const AdInfo& i) { hear("interstitial closed", i); };
        l.interstitialShowFailed = [this](const AdInfo& i) { hear("interstitial failed", i); };
        ads->addListener(l);
    }

    // Shuts the engine down while ads and ui still exist; as later members they are destroyed
    // before engine.
    void TearDown() override { engine.shutdown(); }

    void hear(const std::string& event, const AdInfo& info) { heard.push_back(event + " " + info.placement); }

    void runFor(double seconds) {
        // Works in whole frames, rounded to the nearest: 3.3 s becomes 198 frames and 2.1 s
        // becomes 126.
        for (long n = std::lround(seconds / kFrame); n > 0; --n)
            engine.runFrame(kFrame);
    }

    bool shown(const std::string& name) { return visibleWidgetRect(*engine.world(), name).has_value(); }

    std::string text(const std::string& name) {
        const auto texts = visibleLabelTexts(*engine.world());
        // A label that is absent or not visible reads as "<hidden>", so a test can check text and
        // visibility with one comparison.
        const auto it = texts.find(name);
        return it == texts.end() ? "<hidden>" : it->second;
    }

    // Press and release over the named object's centre, or at a point.
    void tap(glm::vec2 at) {
        engine.input().pushPointer(PointerPhase::Down, at);
        engine.input().pushPointer(PointerPhase::Up, at);
        engine.runFrame(kFrame);
    }
    void tap(const std::string& name) {
        const auto rect = visibleWidgetRect(*engine.world(), name);
        // A failed assertion here leaves only this helper; the calling test records the failure
        // and goes on.
        ASSERT_TRUE(rect.has_value()) << name;
        tap(rect->center());
    }
};

TEST_F(AdsFixture, EachModeDecidesWhatIsReadyAndHowAnAdEnds) {
    struct Case {
        AdsMode mode;
        bool interstitial;
        bool ready;
        std::vector<std::string> heard; // after 12 s left alone
        bool stillShowing;
    };
    // None is the one mode that is not ready. Fail says it is ready and then fails on showing, and
    // Available stays on screen until someone closes it, which is why its interstitial row hears
    // nothing.
    const Case cases[] = {
        {AdsMode::Available, false, true, {"rewarded Spin"}, true},
        {AdsMode::Watch, false, true, {"rewarded Spin", "rewarded closed Spin"}, false},
        {AdsMode::Close, false, true, {"rewarded closed Spin"}, false},
        {AdsMode::None, false, false, {"rewarded failed Spin"}, false},
        {AdsMode::Fail, false, true, {"rewarded failed Spin"}, false},
        {AdsMode::Available, true, true, {}, true},
        {AdsMode::Watch, true, true, {"interstitial closed Spin"}, false},
        {AdsMode::Close, true, true, {"interstitial closed Spin"}, false},
        {AdsMode::None, true, false, {"interstitial failed Spin"}, false},
        {AdsMode::Fail, true, true, {"interstitial failed Spin"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(adsModeName(c.mode)) + (c.interstitial ? " interstitial" : " rewarded"));
        // Shuts down the previous row's engine before start replaces the ads it points to. On the
        // first row nothing has been started yet, so shutdown has to accept that too.
        engine.shutdown();
        heard.clear();
        start(c.mode);
        // Readiness is read before the request, since an ad on screen makes the answer false.
        EXPECT_EQ(c.interstitial ? ads->isInterstitialReady() : ads->isRewardedVideoAvailable(), c.ready);
        if (c.interstitial)
            ads->showInterstitial("Spin");
        else
            ads->showRewardedVideo("Spin");
        // Longer than the ten seconds a rewarded video needs, so Watch has time for both the
        // reward and the close.
        runFor(12.0);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(ads->showing(), c.stillShowing);
        EXPECT_EQ(shown("AdScreen"), c.stillShowing);
    }
}

TEST_F(AdsFixture, EventsArriveBetweenFramesNeverInsideTheRequest) {
    start(AdsMode::Fail);
    ads->showRewardedVideo("HeartRV");
    // Even a failure known at once is held back until the next frame, so the code asking for an ad
    // finishes before its listener runs.
    EXPECT_TRUE(heard.empty());
    engine.runFrame(kFrame);
    EXPECT_EQ(heard, std::vector<std::string>{"rewarded failed HeartRV"});
}

TEST_F(AdsFixture, RewardedVideoCountsDownThenWaitsForItsClose) {
    start(AdsMode::Available);
    ads->showRewardedVideo("GetX3Money");
    EXPECT_FALSE(ads->isRewardedVideoAvailable()) << "one ad at a time";
    runFor(3.3);
    EXPECT_TRUE(shown("AdVideo"));
    // After 3.3 of 10 seconds 6.7 are left, which the label rounds up to 7, while the bar is
    // filled to 3.3 / 10 = 0.33.
    EXPECT_EQ(text("AdCountdown"), "Reward in 7");
    const Object* bar = engine.world()->find("AdProgress");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->getComponent<Image>()->fillAmount, 0.33f, 0.01f);
    // Brings the total to 10.3 s: the reward has been given, but in this mode the ad stays until
    // it is closed.
    runFor(7.0);
    EXPECT_EQ(heard, std::vector<std::string>{"rewarded GetX3Money"});
    EXPECT_EQ(text("AdCountdown"), "Reward earned");
    tap("AdClose");
    // The close event arrives within the tap's own frame; the screen is checked one frame later.
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded GetX3Money", "rewarded closed GetX3Money"}));
    engine.runFrame(kFrame);
    EXPECT_FALSE(shown("AdScreen"));
    EXPECT_TRUE(ads->isRewardedVideoAvailable());
}

TEST_F(AdsFixture, ClosingEarlyGivesNoRewardAndNoPressReachesTheWorld) {
    start(AdsMode::Available);
    ads->showRewardedVideo("LastChance");
    runFor(2.0);
    // A press elsewhere, and a press on the close control let go elsewhere.
    tap(glm::vec2(270.0f, 480.0f));
    const auto close = visibleWidgetRect(*engine.world(), "AdClose");
    ASSERT_TRUE(close.has_value());
    // The press starts on the close control but ends at the screen's centre, so it must not count
    // as a click on either the control or the world's button.
    engine.input().pushPointer(PointerPhase::Down, close->center());
    engine.input().pushPointer(PointerPhase::Up, {270.0f, 480.0f});
    engine.runFrame(kFrame);
    EXPECT_TRUE(ads->showing());
    EXPECT_EQ(clicks, 0);
    tap("AdClose");
    // Runs past the ten-second mark, where a countdown still going after the close would hand out
    // a reward.
    runFor(10.0);
    EXPECT_EQ(heard, std::vector<std::string>{"rewarded closed LastChance"});
    // Once the ad has gone the world takes presses again.
    tap(glm::vec2(270.0f, 480.0f));
    // Exactly one: the presses made under the ad were dropped, not kept for later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdsFixture, InterstitialOffersItsCloseOnlyAfterItsDelay) {
    start(AdsMode::Available);
    ads->showInterstitial("is_level_complete");
    runFor(1.0);
    EXPECT_TRUE(shown("AdInterstitial"));
    EXPECT_FALSE(shown("AdClose"));
    // The delay is three seconds, so two are left after the first. At 3.1 s the countdown gives
    // way to the close control.
    EXPECT_EQ(text("AdCountdown"), "Close in 2");
    runFor(2.1);
    EXPECT_EQ(text("AdCountdown"), "<hidden>");
    tap("AdClose");
    EXPECT_EQ(heard, std::vector<std::string>{"interstitial closed is_level_complete"});
}

TEST_F(AdsFixture, AWorldLoadedUnderTheAdGetsItsScreenBack) {
    start(AdsMode::Watch);
    ads->showRewardedVideo("UnlockCar");
    runFor(4.0);
    engine.loadWorld(1);
    runFor(0.5);
    EXPECT_EQ(engine.activeWorldIndex(), 1);
    EXPECT_TRUE(shown("AdVideo"));
    // The ad's clock runs on through the load: 4.0 + 0.5 s leaves 5.5, shown as 6. Starting again
    // with the new world would show 10.
    EXPECT_EQ(text("AdCountdown"), "Reward in 6");
    runFor(6.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded UnlockCar", "rewarded closed UnlockCar"}));
}

TEST_F(AdsFixture, LogListsEveryRequestAndEventInOrder) {
    start(AdsMode::Watch);
    runFor(0.5);
    ads->showRewardedVideo("HeartRV");
    runFor(10.5);
    ads->showInterstitial("is_retry_level");
    // Asked for while the first interstitial is still up, so it fails, and its failure is logged
    // ahead of the first one's close.
    ads->showInterstitial("is_level_start");
    runFor(6.0);
    const nlohmann::json dump = ads->dumpJson();
    EXPECT_EQ(dump["mode"], "watch");
    EXPECT_TRUE(dump["showing"].is_null());
    std::vector<std::string> events;
    for (const auto& entry : dump["log"])
        events.push_back(entry["event"].get<std::string>() + " " + entry["placement"].get<std::string>());
    EXPECT_EQ(events, (std::vector<std::string>{
                          "show_rewarded_video HeartRV", "rewarded_video_rewarded HeartRV",
                          "rewarded_video_closed HeartRV", "show_interstitial is_retry_level",
                          "show_interstitial is_level_start", "interstitial_show_failed is_level_start",
                          "interstitial_closed is_retry_level"}));
    // The request falls on a frame boundary, 30 frames in, so its time is nearly exact. The reward
    // may land a frame late, hence a tolerance just over 1/60 s.
    EXPECT_NEAR(dump["log"][0]["time"].get<double>(), 0.5, 1e-6);
    EXPECT_NEAR(dump["log"][1]["time"].get<double>(), 10.5, 0.02);
}

TEST(AdsModeNames, ParseTheFiveModesAndNothingElse) {
    for (AdsMode mode : {AdsMode::Available, AdsMode::Watch, AdsMode::Close, AdsMode::None, AdsMode::Fail})
        EXPECT_EQ(parseAdsMode(adsModeName(mode)), mode);
    // Matching is exact: a capital letter, an extra letter and a trailing space are each refused.
    for (const char* odd : {"", "Watch", "closed", "none "})
        EXPECT_FALSE(parseAdsMode(odd).has_value()) << odd;
}

} // namespace
} // namespace tv
