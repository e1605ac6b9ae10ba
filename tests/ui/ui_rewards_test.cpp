// The reward flows in the real worlds: the video requests with their pulses,
// what each watched video pays, the heart purchase, the money effects with
// their coins and counters, the floating minus label, the heart control on
// the hearts counter and the win menu's reward amounts.

#include "worlds/SpineWorldFixture.h"

#include "game_flow/ScriptedAds.h"

#include "driving/CarVisualController.h"
#include "game_flow/GameController.h"
#include "game_flow/ReloadingController.h"
#include "levels/GameData.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTree.h"
#include "profile/HeartSystemModule.h"
#include "tuning/MainConfig.h"
#include "ui/BuyButton.h"
#include "ui/MoneyEffect.h"
#include "ui/UiController.h"

#include <algorithm>
#include <cmath>

namespace tv::test {

namespace {

// Runs the interface controller's reward and purchase methods in loaded worlds and checks the
// profile, labels, blocker and haptic pulses that result. A test first writes the save values it
// needs to the store, then open() loads a world and fetches its controllers, and only then does it
// call a method. Many effects play out over frames, so tests step the engine by hand and compare
// what shows at set moments. The tests share the static Profile, a scripted ads service that
// records each request, and the haptics log, so rows of a table either set up again or clear the
// log.
constexpr double kFrame = 1.0 / 60.0;

class RewardsTest : public SpineWorldFixture {
protected:
    // Installs the scripted ads after the base set-up. Several tests call this again inside a loop
    // to start each row from a fresh state; it leaves the ads object itself as it is, so its
    // recorded shows carry over.
    void SetUp() override {
        SpineWorldFixture::SetUp();
        engine.services().ads = &ads;
    }

    // Values the load should pick up must be in the store before this call. The three pointers
    // belong to the world just loaded, so they must be fetched again after each load. The haptics
    // log is cleared last, so that a test counts only its own pulses.
    void open(WorldIndex world) {
        start(worldNumber(world));
        ui = &find<UiController>();
        game = &find<GameController>();
        hearts = &find<HeartSystemModule>();
        haptics.clearRecords();
    }

    void runFor(double seconds) {
        // Rounds to whole frames, since the division may land just below the whole number: 0.3
        // seconds must give 18 frames, not 17.
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames)
            engine.runFrame(kFrame);
    }

    // The counter's label after every frame, each change once.
    std::vector<std::string> countUp(const Ref<Label>& counter, double seconds) {
        // The text before the first frame is the first entry, so expected lists begin with the old
        // amount. Only neighbouring repeats are dropped: a text that goes away and comes back is
        // listed twice.
        std::vector<std::string> seen{counter->text()};
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames) {
            engine.runFrame(kFrame);
            if (counter->text() != seen.back())
                seen.push_back(counter->text());
        }
        return seen;
    }

    // A null reference counts as hidden, and so does an object whose parent is inactive.
    static bool shown(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

    Object* named(const std::string& name) { return engine.world()->find(name); }
    // The first active object of that name (the floating labels' template is not).
    Object* activeNamed(const std::string& name) {
        for (Object* o : engine.world()->activeObjects())
            if (o->name() == name)
                return o;
        // Null is a valid answer here: a test uses it to show that no label floats.
        return nullptr;
    }

    // The engine is given this member's address, so it has to stay in place for as long as the
    // engine may use it.
    ScriptedAds ads;
    // These three are null until open() has run.
    UiController* ui = nullptr;
    GameController* game = nullptr;
    HeartSystemModule* hearts = nullptr;
};

TEST_F(RewardsTest, EachOfferAsksForItsVideoWithAMediumPulse) {
    struct Case {
        const char* name;
        // Takes the controller as an argument because the table is built before open() has set ui.
        void (*request)(UiController&);
        bool newLevel;
        const char* placement;
        bool pulses;
    };
    // The first two rows make the same call: IsNewLevel alone decides whether it asks for
    // GetX3Money or GetExtraMoney.
    const Case cases[] = {
        {"x3 after a first win", [](UiController& u) { u.RewardGetX3money(); }, true, "GetX3Money", true},
        {"x3 on a replay", [](UiController& u) { u.RewardGetX3money(); }, false, "GetExtraMoney", true},
        {"the car", [](UiController& u) { u.RewardUnlockCar(); }, false, "UnlockCar", true},
        {"the last chance", [](UiController& u) { u.RewardAddLastChance(); }, false, "LastChance", true},
        // The hearts module's control gives this one its pulse.
        {"a heart", [](UiController& u) { u.RewardAddHeart(); }, false, "HeartRV", false},
    };
    open(WorldIndex::Play);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one world, so without this a row would also see the pulses of the rows
        // before it.
        haptics.clearRecords();
        Profile::IsNewLevel = c.newLevel;
        c.request(*ui);
        // The list of shows grows from row to row, so the last entry is the one this row asked
        // for.
        EXPECT_EQ(ads.shows.back(), std::string("rewarded ") + c.placement);
        EXPECT_EQ(game->PlacementName, c.placement);
        EXPECT_TRUE(shown(ui->UIBlocker));
        EXPECT_EQ(haptics.pulses(),
                  c.pulses ? std::vector<std::string>{"Medium"} : std::vector<std::string>{});
        // Closing the video takes the blocker down, so the next row sees a blocker raised by its
        // own request.
        ads.closed(c.placement);
        EXPECT_FALSE(shown(ui->UIBlocker));
    }
}

TEST_F(RewardsTest, WithoutAVideoTheNoVideoPanelOpensAndItsOkClosesItWithAPulse) {
    ads.rewardedReady = false;
    open(WorldIndex::MainMenu);
    // Goes through the hearts module, not the controller: this path gives the Medium pulse that
    // the controller's own RewardAddHeart leaves out.
    hearts->RewardAddHeart();
    EXPECT_TRUE(shown(ui->AdsNedostupnoPanel));
    EXPECT_FALSE(shown(ui->UIBlocker));
    EXPECT_TRUE(ads.shows.empty());
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Medium"});
    Button* ok = named("SetAdsNedostupnoPanel")->getComponent<Button>();
    ok->onClick();
    EXPECT_FALSE(shown(ui->AdsNedostupnoPanel));
    // The log was not cleared in between: one pulse is from the request, the other from the OK
    // button.
    EXPECT_EQ(haptics.pulses(), (std::vector<std::string>{"Medium", "Medium"}));
}

TEST_F(RewardsTest, MoneyEffectCreditsAtOnceAndTheCounterCountsUpInTenths) {
    store.setInt("Money", 100);
    open(WorldIndex::MainMenu);
    ui->MoneyEffectActive(glm::vec3(0.0f), 95);
    EXPECT_EQ(Profile::Money, 195);
    EXPECT_TRUE(shown(ui->UIBlocker));
    // A tenth of 95 in whole numbers is 9. Ten steps of 9 lead from 100 to 190, and the last
    // change sets the exact 195.
    const std::vector<std::string> expected{"100", "109", "118", "127", "136", "145",
                                            "154", "163", "172", "181", "190", "195"};
    EXPECT_EQ(countUp(ui->MoneyText, 2.5), expected);
    // One pulse for each of the ten steps; the closing jump from 190 to 195 gives none.
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>(10, "Selection"));
    // The flow that asked for the coins takes the blocker down.
    EXPECT_TRUE(shown(ui->UIBlocker));
}

TEST_F(RewardsTest, TwoEffectsAtOnceBothCountAndTheLaterEndsOnTheTrueAmount) {
    store.setInt("Money", 100);
    open(WorldIndex::MainMenu);
    ui->MoneyEffectActive(glm::vec3(0.0f), 95);
    // 18 frames in, the first count is still under way when the second starts.
    runFor(0.3);
    ui->MoneyEffectActive(glm::vec3(0.0f), 40);
    EXPECT_EQ(Profile::Money, 235);
    // The first ends on the true amount; the second's last steps come after it.
    const std::vector<std::string> seen = countUp(ui->MoneyText, 2.5);
    const auto firstEnd = std::find(seen.begin(), seen.end(), "235");
    ASSERT_NE(firstEnd, seen.end());
    // Looks for a different text after the first 235. Together with the check on the last entry
    // this proves that the counter reached 235, left it and came back.
    EXPECT_NE(std::find_if(firstEnd, seen.end(), [](const std::string& t) { return t != "235"; }),
              seen.end());
    EXPECT_EQ(seen.back(), "235");
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>(20, "Selection"));
}

TEST_F(RewardsTest, CoinsBurstToTheirPointsThenLandOnTheCounterAndHide) {
    open(WorldIndex::MainMenu);
    ASSERT_EQ(ui->moneyEffects.size(), 10u);
    ASSERT_EQ(ui->PremMoneyEffects.size(), 5u);
    const glm::vec2 screen(engine.input().screenSize());
    ui->MoneyEffectActive(glm::vec3(0.0f), 100);
    // 0.48 seconds round to 29 frames, the moment when each coin should be close to its burst
    // point.
    runFor(0.48);
    for (const Ref<MoneyEffect>& coin : ui->moneyEffects) {
        ASSERT_TRUE(coin && coin->object().activeInHierarchy());
        const glm::vec2 at = MoneyEffect::CanvasPoint(*coin->MoneyNode, screen);
        EXPECT_LT(glm::length(at - MoneyEffect::CanvasPoint(*coin->MoneyPos, screen)), 20.0f);
    }
    runFor(1.5);
    for (const Ref<MoneyEffect>& coin : ui->moneyEffects) {
        EXPECT_FALSE(coin->object().activeInHierarchy());
        // The coin is hidden by now, but its node stays where it landed, so the place can still be
        // measured.
        const glm::vec2 at = MoneyEffect::CanvasPoint(*coin->MoneyNode, screen);
        EXPECT_LT(glm::length(at - MoneyEffect::CanvasPoint(*coin->MainMoneyPosPanel, screen)), 2.0f);
    }
    // A new effect puts them back at their start.
    ui->MoneyEffectActive(glm::vec3(0.0f), 100);
    for (const Ref<MoneyEffect>& coin : ui->moneyEffects) {
        EXPECT_TRUE(coin->object().activeInHierarchy());
        // No frame has run since the call, so the node must be exactly at its start, not just near
        // it.
        EXPECT_EQ(MoneyEffect::CanvasPoint(*coin->MoneyNode, screen),
                  MoneyEffect::CanvasPoint(coin->object(), screen));
    }
}

TEST_F(RewardsTest, CoinPointsAreWhereTheInterfaceLaysTheCountersOut) {
    // A wide window stretches the canvases: the premium counter sits at the right edge.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1600, 900)}) {
        SCOPED_TRACE(size.x);
        // The size is set before the load, and the same size goes to the layout and to
        // CanvasPoint, so both results describe one window.
        engine.input().setScreenSize(size);
        open(WorldIndex::MainMenu);
        const std::vector<UiNode> nodes = layoutInterface(*engine.world(), glm::vec2(size), {});
        for (const Ref<MoneyEffect>* coin : {&ui->moneyEffects.front(), &ui->PremMoneyEffects.front()}) {
            const Object& counter = *(*coin)->MainMoneyPosPanel;
            const UiNode* node = nullptr;
            for (const UiNode& n : nodes)
                if (n.object == &counter)
                    node = &n;
            // Stops here if the layout holds no node for the counter, as the next line follows the
            // pointer.
            ASSERT_NE(node, nullptr);
            // Dividing by the node's scale turns screen bounds into the canvas units that
            // CanvasPoint returns.
            const glm::vec2 onScreen = node->screenBounds().center() / node->uiScale;
            const glm::vec2 point = MoneyEffect::CanvasPoint(counter, glm::vec2(size));
            EXPECT_NEAR(point.x, onScreen.x, 0.5f);
            EXPECT_NEAR(point.y, onScreen.y, 0.5f);
        }
    }
}

TEST_F(RewardsTest, PremiumEffectCountsInFifthsAndInTheGarageRefreshesTheBuyButtons) {
    store.setInt("PremMoney", 500);
    open(WorldIndex::Garage);
    // The garage's buy buttons, previewing car 1 (750) and colour 1 (300).
    ASSERT_EQ(ui->GarrageBuyButtons.size(), 2u);
    // Switched off by hand, so a button found on later must have been switched on by the refresh.
    for (const Ref<BuyButton>& buy : ui->GarrageBuyButtons)
        buy->SetButtonState(false);
    ui->CarPreviewIndex = 1;
    ui->SkinPreviewIndex = 1;
    ui->GetRewardGarrageMoney();
    EXPECT_EQ(Profile::PremMoney, 600);
    EXPECT_TRUE(shown(ui->UIBlocker));
    // The payout is 100, so a fifth is 20 and five steps end exactly on 600 with no closing jump.
    EXPECT_EQ(countUp(ui->PremMoneyText, 2.0),
              (std::vector<std::string>{"500", "520", "540", "560", "580", "600"}));
    EXPECT_FALSE(shown(ui->UIBlocker));
    // 600 is short of the car's 750 but covers the colour's 300, so the refresh turns on only the
    // second button.
    EXPECT_FALSE(ui->GarrageBuyButtons[0]->ButtonComponent->interactable);
    EXPECT_TRUE(ui->GarrageBuyButtons[1]->ButtonComponent->interactable);
}

TEST_F(RewardsTest, PremiumEffectOutsideTheGarageLeavesTheBlockerAlone) {
    open(WorldIndex::MainMenu);
    ui->AddPremValuta(50);
    EXPECT_EQ(Profile::PremMoney, 50);
    EXPECT_FALSE(shown(ui->UIBlocker));
    runFor(2.0);
    EXPECT_EQ(ui->PremMoneyText->text(), "50");
}

TEST_F(RewardsTest, BuyingHeartsNeedsTheWholePriceAndStartsTheLevelFromTheMenu) {
    struct Case {
        int32_t money;
        float slider;
        int32_t moneyAfter;
        int32_t heartsAfter;
    };
    // The slider holds the number of hearts and each costs 500. Two cost 1000, so 999 buys nothing
    // and 1000 leaves 0 and lifts the hearts from 1 to 3. A slider at 0 buys nothing, however much
    // money there is.
    for (const Case& c : {Case{999, 2.0f, 999, 1}, Case{1000, 2.0f, 0, 3}, Case{5000, 0.0f, 5000, 1}}) {
        SCOPED_TRACE(c.money);
        SetUp();
        store.setInt("Money", c.money);
        store.setInt("Hearts", 1);
        open(WorldIndex::MainMenu);
        hearts->LivesCountSlider->setValueWithoutNotify(c.slider);
        ui->BuyHeart();
        const bool bought = c.moneyAfter != c.money;
        EXPECT_EQ(Profile::Money, c.moneyAfter);
        EXPECT_EQ(Profile::Hearts, c.heartsAfter);
        EXPECT_EQ(ui->MoneyAnim->isPlaying(), bought);
        EXPECT_EQ(shown(ui->BlacoutOnSceneManager), bought);
        // The floating label is looked for only after a frame has run.
        engine.runFrame(kFrame);
        Object* minus = activeNamed("EffectMoneyRemove");
        if (bought) {
            EXPECT_EQ(ui->reloadingController->SceneIndex, worldNumber(WorldIndex::Play));
            ASSERT_NE(minus, nullptr);
            EXPECT_TRUE(minus->activeInHierarchy());
            EXPECT_EQ(minus->getComponent<Label>()->text(), "-1.0K");
        }
    }
}

TEST_F(RewardsTest, BuyingHeartsInTheGarageRefreshesItsBuyButtons) {
    store.setInt("Money", 500);
    // Hearts are paid from Money alone. The 800 premium stays untouched and covers car 1 at 750,
    // so the refresh must turn its button on.
    store.setInt("PremMoney", 800);
    open(WorldIndex::Garage);
    ASSERT_FALSE(ui->GarrageBuyButtons.empty());
    BuyButton* buy = ui->GarrageBuyButtons.front().get();
    buy->SetButtonState(false);
    ui->CarPreviewIndex = 1;
    ui->BuyHeart();
    // The slider was left at its starting value, and the whole 500 went on one heart.
    EXPECT_EQ(Profile::Money, 0);
    EXPECT_TRUE(buy->ButtonComponent->interactable);
    // In the garage the purchase starts no level, so the screen does not go dark.
    EXPECT_FALSE(shown(ui->BlacoutOnSceneManager));
}

TEST_F(RewardsTest, TheFloatingMinusLabelReadsTheAmountAndGoesByItself) {
    open(WorldIndex::Play);
    ui->UpdateMoneyText(true, 0);
    engine.runFrame(kFrame);
    EXPECT_TRUE(ui->MoneyAnim->isPlaying());
    EXPECT_EQ(activeNamed("EffectMoneyRemove"), nullptr) << "nothing spent, nothing floats";
    ui->UpdateMoneyText(false, -150);
    engine.runFrame(kFrame);
    Object* minus = activeNamed("EffectMoneyRemove");
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->parentObject(), ui->MoneyRemoveNode.get());
    EXPECT_EQ(minus->getComponent<Label>()->text(), "-150");
    // The reference turns null once the object is destroyed, so the check below proves that the
    // label is gone and not merely hidden.
    Ref<Object> watch = minus;
    runFor(1.0);
    EXPECT_FALSE(watch);
}

TEST_F(RewardsTest, AHeartVideoGivesThreeHeartsPastFiveAndStartsTheLevelFromTheMenu) {
    for (const WorldIndex world : {WorldIndex::Play, WorldIndex::MainMenu}) {
        SCOPED_TRACE(worldNumber(world));
        SetUp();
        store.setInt("Hearts", 4);
        open(world);
        ui->GetRewardAddHeart();
        // The three hearts are added in full: 4 becomes 7, with no cut at five.
        EXPECT_EQ(Profile::Hearts, 7);
        EXPECT_EQ(shown(ui->BlacoutOnSceneManager), world == WorldIndex::MainMenu);
    }
}

TEST_F(RewardsTest, TripleRewardPaysTheAdsRewardInsteadOfTheLevels) {
    open(WorldIndex::Play);
    Profile::UnlockCarIndex = -1;
    Profile::IsNewLevel = true;
    Profile::Lvl = 1;
    // As the win left it: the level's 100 paid, its ticket given.
    Profile::Money = 100;
    game->WinReward = 100;
    Profile::LvlReward = 0;
    ui->GetRewardGetX3money();
    // The video brings the total to 300, three times the level's 100. Paying 300 on top of the
    // win's 100 would give 400.
    EXPECT_EQ(Profile::Money, 300);
    EXPECT_EQ(Profile::Tickets, 0) << "the win gave the ticket, not the video";
    // Lvl has already moved on to 1, so the level just won is 0 and the score of 3 is stored under
    // its number.
    EXPECT_EQ(store.getInt("LevelProgressScore0", 0), 3);
    runFor(1.6);
    EXPECT_TRUE(shown(ui->BlackoutOn));
    // Runs on past the blackout to show that nothing is paid a second time.
    runFor(2.0);
    EXPECT_EQ(Profile::Money, 300);
}

TEST_F(RewardsTest, ExtraMoneyShowsItsAmountInTheMatchingFrameAndGoesOnAfterASecondAndAHalf) {
    struct Case {
        int32_t extra;
        const char* text;
        size_t variant;
    };
    // The frame follows the length of the text: three characters use variant 0, six use variant 3.
    // Thousands are cut to one decimal, not rounded: 123456 reads 123.4K, where rounding would
    // give 123.5K.
    for (const Case& c :
         {Case{150, "150", 0}, Case{1500, "1.5K", 1}, Case{12345, "12.3K", 2}, Case{123456, "123.4K", 3}}) {
        SCOPED_TRACE(c.text);
        SetUp();
        open(WorldIndex::Play);
        // The extra payout is read from this setting, so writing it gives each row its own amount.
        MainConfig::Shared().RoadMapOfferReward = c.extra;
        Profile::UnlockCarIndex = -1;
        Profile::IsNewLevel = false;
        Profile::LvlReward = 3;
        ui->GetRewardExtraMoney();
        ASSERT_FALSE(ui->winmenu_RewardTxt.empty());
        for (const Ref<Label>& label : ui->winmenu_RewardTxt)
            EXPECT_EQ(label->text(), c.text);
        ASSERT_EQ(ui->winmenu_RewardTxtObjects.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(ui->winmenu_RewardTxtObjects[i]->activeSelf(), i == c.variant);
        EXPECT_FALSE(ui->RecivedText->activeSelf());
        EXPECT_TRUE(ui->RewardText->activeSelf());
        EXPECT_EQ(Profile::Money, c.extra);
        EXPECT_EQ(Profile::Tickets, 0);
        EXPECT_EQ(Profile::LvlReward, 3);
        // 87 frames here and 6 more below bracket the 90 frames of a second and a half.
        runFor(1.45);
        EXPECT_FALSE(shown(ui->BlackoutOn));
        runFor(0.1);
        EXPECT_TRUE(shown(ui->BlackoutOn));
    }
}

TEST_F(RewardsTest, TheUnlockVideoMakesTheCarAndItsOwnColourCurrent) {
    open(WorldIndex::Play);
    const int32_t car = 3;
    const int32_t colour = GameData::Shared().CarVisualControllers.at(car)->defaultColorIndex();
    // Owned before: it becomes the player's colour all the same.
    SaveSystem::SetUnlockSkin(colour);
    Profile::UnlockCarIndex = car;
    // Starts from a colour other than the expected one, so the check below cannot pass unless the
    // reward changes it.
    Profile::PlayerColorIndex = colour == 0 ? 1 : 0;
    // Opened first, so that the reward has a menu to close.
    ui->SetUnlockMenu(true);
    ui->GetRewardUnlocCar();
    EXPECT_EQ(Profile::PlayerCarIndex, car);
    EXPECT_EQ(Profile::PlayerColorIndex, colour);
    EXPECT_TRUE(SaveSystem::GetUnlockCar(car));
    EXPECT_TRUE(SaveSystem::GetUnlockSkin(colour));
    EXPECT_NE(Profile::UnlockCarIndex, car);
    EXPECT_FALSE(shown(ui->UnlockMenu));
    EXPECT_TRUE(shown(ui->FullAnlockMenu));
    const nlohmann::json& last = analytics.events().back();
    EXPECT_EQ(last["event"], "design_event");
    EXPECT_EQ(last["name"], "UnlockCar");
    EXPECT_EQ(last["dimensions"][0], "3");
}

TEST_F(RewardsTest, TheLastChanceRebuildsTheLevelAsNotLost) {
    open(WorldIndex::Play);
    game->Lose = true;
    ui->GetRewardAddLastChance();
    EXPECT_TRUE(shown(ui->BlackoutOn));
    EXPECT_TRUE(game->isLastChance);
    EXPECT_FALSE(game->Lose);
}

TEST_F(RewardsTest, TheRoadMapOfferPaysItsMoneyAndFreesTheScreen) {
    open(WorldIndex::RoadMap);
    ui->SetUiBlocker(true);
    // No offer was picked beforehand, so the payout must also work without one to hide.
    ui->GetRewardRoadMapOffer();
    EXPECT_EQ(Profile::Money, 150);
    EXPECT_FALSE(shown(ui->UIBlocker));
}

TEST_F(RewardsTest, TheHeartsCounterOpensTheShopInEveryWorld) {
    for (const WorldIndex world :
         {WorldIndex::MainMenu, WorldIndex::RoadMap, WorldIndex::Play, WorldIndex::Garage}) {
        SCOPED_TRACE(worldNumber(world));
        SetUp();
        store.setInt("Hearts", 3);
        open(world);
        Object* control = named("OpenHeartsPanel");
        ASSERT_NE(control, nullptr);
        // The control sits beside the counter's label, under the same parent.
        EXPECT_EQ(control->parentObject(), hearts->HeartsValueTxt.front()->object().parentObject());
        control->getComponent<Button>()->onClick();
        EXPECT_TRUE(shown(hearts->HeartsOutPanel));
        EXPECT_EQ(hearts->HeartsPanelMainTxt->text(), "You can buy more hearts");
        // The price of a single heart.
        EXPECT_EQ(hearts->HeartsCostText.front()->text(), "500");
        EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Medium"});
    }
}

TEST_F(RewardsTest, TheWinMenusBadgesShowTheLevelsMoneyAndTheExtraDisplayStartsHidden) {
    open(WorldIndex::Play);
    Profile::IsNewLevel = false;
    // Leaves the menu showing the extra amount, with RewardText on and RecivedText off, so
    // CallWinMenu has to switch both back.
    ui->GetRewardExtraMoney();
    for (const bool ticket : {false, true}) {
        SCOPED_TRACE(ticket);
        game->WinTicket = ticket;
        ui->CallWinMenu(Profile::Lvl);
        ASSERT_EQ(ui->winmenu_LevelRewardTxt.size(), 2u);
        for (const Ref<Label>& amount : ui->winmenu_LevelRewardTxt)
            EXPECT_EQ(amount->text(), "100");
        // Only this badge depends on the ticket; the money amounts read the same in both rows.
        EXPECT_EQ(ui->Reward3Lvl->activeSelf(), ticket);
        EXPECT_TRUE(ui->RecivedText->activeSelf());
        EXPECT_FALSE(ui->RewardText->activeSelf());
    }
}

} // namespace

} // namespace tv::test
