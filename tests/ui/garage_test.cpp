// The garage in its real world: the cards' looks on a fresh and a used
// save, previewing and choosing, the buy buttons' prices and states,
// buying cars and colours, the tabs, the video request and lamp cards.

#include "worlds/CarLooks.h"
#include "worlds/SpineWorldFixture.h"

#include "driving/CarVisualController.h"
#include "game_flow/GameController.h"
#include "levels/GameData.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/AdsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "profile/HeartSystemModule.h"
#include "tuning/MainConfig.h"
#include "ui/BuyButton.h"
#include "ui/CostLabels.h"
#include "ui/GarrageButton.h"
#include "ui/UiController.h"

#include <algorithm>

namespace tv::test {

namespace {

// Videos are always ready; every request is kept.
class ReadyAds final : public AdsService {
public:
    bool isRewardedVideoAvailable() const override { return true; }
    // Records the placement and does nothing more. No playback or end of a video is reported back,
    // so whatever the interface does while it waits stays in force for the test to inspect.
    void showRewardedVideo(const std::string& placement) override { shown.push_back(placement); }
    bool isInterstitialReady() const override { return false; }
    void showInterstitial(const std::string&) override {}
    std::vector<std::string> shown;
};

// Both values index GarrageBuyButtons and GarrageBuyButtonsObjects alike, so the two lists must
// keep the car's entry first and the colour's second.
constexpr int32_t kCar = 0;
constexpr int32_t kSkin = 1;

class GarageTest : public SpineWorldFixture {
protected:
    // Call this before any helper that goes through ui or game, since both are null until then.
    // Write the save a test wants to the store first; a value changed in Profile afterwards
    // reaches a button only when something refreshes it. A test that loops over SetUp() must open
    // again in every pass to get the new world's objects.
    void open() {
        start(worldNumber(WorldIndex::Garage));
        ui = &find<UiController>();
        game = &find<GameController>();
    }

    GarrageButton& car(int32_t i) { return *ui->CarCards.at(static_cast<size_t>(i)); }
    GarrageButton& skin(int32_t i) { return *ui->SkinCards.at(static_cast<size_t>(i)); }
    BuyButton& buy(int32_t which) { return *ui->GarrageBuyButtons.at(static_cast<size_t>(which)); }
    bool buyShown(int32_t which) const {
        return ui->GarrageBuyButtonsObjects.at(static_cast<size_t>(which))->activeSelf();
    }
    // Separate from buyShown(): a button can be on show and still refuse presses because the
    // balance is too low.
    bool buyInteractable(int32_t which) { return buy(which).ButtonComponent->interactable; }
    bool rvShown() const { return ui->GarrageRvButton->activeSelf(); }

    // Every marker must be on, so a card with only some of them lit counts as not selected. An
    // empty SelectState would count as selected, because all_of is true for an empty range.
    static bool selected(const GarrageButton& card) {
        return std::all_of(card.SelectState.begin(), card.SelectState.end(),
                           [](const Ref<Object>& o) { return o->activeSelf(); });
    }
    // Checks both objects, so a card that shows the lock and the unlocked state together, or
    // neither, does not pass as owned.
    static bool ownedLook(const GarrageButton& card) {
        return card.UnlockState->activeSelf() && !card.LockState->activeSelf();
    }
    // Reads only the first of the card's cost labels. The price frame test goes through all of
    // them.
    static std::string price(const GarrageButton& card) { return card.CostText.front()->text(); }
    // Gives the index of the active variant, or -1 when none is active. If several are active, the
    // expectation records a failure, the loop goes on and the last one is returned.
    static int shownVariant(const std::vector<Ref<Object>>& variants) {
        int shown = -1;
        for (size_t i = 0; i < variants.size(); ++i)
            if (variants[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one variant at a time";
                shown = static_cast<int>(i);
            }
        return shown;
    }

    // Taken from the shared game data and not from the car on the stand, so a comparison with
    // standLooks() has two separate sources.
    static int32_t defaultColor(int32_t carIndex) {
        return GameData::Shared().CarVisualControllers.at(static_cast<size_t>(carIndex))->DefaultColorIndex;
    }
    static int32_t carPrice(int32_t i) { return MainConfig::Shared().CarCosts.at(static_cast<size_t>(i)); }
    static int32_t skinPrice(int32_t i) { return MainConfig::Shared().SkinCosts.at(static_cast<size_t>(i)); }

    // The paint and lamp the stand's car wears, as colour and lamp indexes.
    std::pair<int, int> standLooks(int32_t carIndex) const {
        return carLooks(*game->GarrageCarVisualControllers.at(static_cast<size_t>(carIndex)));
    }
    // Returns every active car and not just the first, so comparing with a list of one proves both
    // that the right car is shown and that no other is left standing beside it.
    std::vector<int32_t> shownStandCars() const {
        std::vector<int32_t> shown;
        for (size_t i = 0; i < game->GarrageCarsObjects.size(); ++i)
            if (game->GarrageCarsObjects[i]->activeSelf())
                shown.push_back(static_cast<int32_t>(i));
        return shown;
    }

    std::vector<std::string> storedKeys() const {
        std::vector<std::string> keys;
        for (const auto& entry : store.entries())
            keys.push_back(entry.first);
        return keys;
    }
    std::vector<std::string> unlockKeys() const {
        std::vector<std::string> keys = storedKeys();
        // rfind with position 0 can match only at the start of the key, so "UnlockCar4" gives 0
        // and stays, while "PlayerCarIndex" gives npos and is erased.
        std::erase_if(keys, [](const std::string& key) { return key.rfind("Unlock", 0) != 0; });
        return keys;
    }

    // The "-amount" labels shown under the premium counter.
    std::vector<std::string> spentLabels() const {
        // One text for each effect object still visible in the world, so an empty list means that
        // they are all gone or hidden. Every such object needs a Label at or below it, because the
        // result of the lookup is dereferenced directly.
        std::vector<std::string> texts;
        for (Object* o : engine.world()->activeObjects())
            if (o->name() == "PremEffectMoneyRemove" && o->activeInHierarchy())
                texts.push_back(o->getComponentInChildren<Label>()->text());
        return texts;
    }

    std::vector<nlohmann::json> designEvents() const {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& e : analytics.events())
            if (e["event"] == "design_event")
                out.push_back(e);
        return out;
    }

    // Plain pointers to components found in the running world. The fixture does not own them, and
    // they must not be used once that world is gone.
    UiController* ui = nullptr;
    GameController* game = nullptr;
};

TEST(GarragePriceLabels, TheFrameFollowsThePriceLength) {
    struct Case {
        size_t length;
        int variant;
    };
    // Lengths 3 to 6 take the variant two below the length, so 4 characters give variant 2. The
    // shorter and longer lengths tried here all come back to variant 0.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{4, 2}, Case{5, 3}, Case{6, 4},
                          Case{7, 0}, Case{12, 0}}) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(CostVariantIndex(c.length), c.variant);
    }
}

TEST_F(GarageTest, CardsAndButtonsShowTheLengthMatchedPriceFrame) {
    open();
    struct Case {
        int32_t cost;
        const char* text;
        int variant;
    };
    // The variant follows the shortened text and not the number: 1500 becomes "1.5K", four
    // characters, so variant 2, while 500 keeps three and gets variant 1. The decimals are cut and
    // not rounded, as 123456 gives "123.4K".
    const Case cases[] = {{1500, "1.5K", 2},   {500, "500", 1},       {0, "0", 0},
                          {12345, "12.3K", 3}, {123456, "123.4K", 4}, {99, "99", 0}};
    // One card is initialised again for every price, so each pass also proves that the frame of
    // the previous price was switched off.
    GarrageButton& card = car(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        card.Initialization(5, ui, c.cost);
        for (const Ref<Label>& label : card.CostText)
            EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(shownVariant(card.CostTextObjects), c.variant);
        buy(kSkin).SetCost(c.cost);
        EXPECT_EQ(buy(kSkin).CostText.front()->text(), c.text);
        EXPECT_EQ(shownVariant(buy(kSkin).CostTextObjects), c.variant);
    }
}

TEST_F(GarageTest, AFreshSaveOwnsCarAndColourZeroAndShowsThemChosen) {
    open();
    // These sizes are asserted, not just expected, because the loops below index the cards by
    // number and the at() calls would throw on a shorter list.
    ASSERT_EQ(ui->CarCards.size(), 9u);
    ASSERT_EQ(ui->SkinCards.size(), 12u);
    for (int32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        EXPECT_EQ(car(i).IsUnlock, i == 0);
        EXPECT_EQ(ownedLook(car(i)), i == 0);
        EXPECT_EQ(selected(car(i)), i == 0);
        // Item 0 is owned from the start, so only the cards that are for sale have their price
        // compared.
        if (i > 0) {
            EXPECT_EQ(price(car(i)), Profile::CostToString(carPrice(i)));
        }
    }
    for (int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE("colour " + std::to_string(i));
        EXPECT_EQ(skin(i).IsUnlock, i == 0);
        EXPECT_EQ(ownedLook(skin(i)), i == 0);
        EXPECT_EQ(selected(skin(i)), i == 0);
    }
    // Fixed texts next to the computed ones above: those would still agree if the configured price
    // changed, these would not.
    EXPECT_EQ(price(car(2)), "1.2K");
    EXPECT_EQ(price(skin(1)), "300");
    EXPECT_TRUE(unlockKeys().empty()) << "owning item 0 needs no stored key";
    EXPECT_FALSE(buyShown(kCar));
    EXPECT_FALSE(buyShown(kSkin));
    EXPECT_FALSE(rvShown());
    EXPECT_EQ(shownStandCars(), std::vector<int32_t>{0});
    EXPECT_EQ(standLooks(0), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(ui->GarrageRvButtonText.front()->text(), "100");
    // "100" has three characters, which is variant 1 by the same length rule as the price frames.
    EXPECT_EQ(shownVariant(ui->GarrageRvButtonTextObjects), 1);
}

TEST_F(GarageTest, AUsedSaveShowsItsOwnedItemsAndThePlayersChoiceOnTheStand) {
    store.setInt("UnlockCar4", 1);
    store.setInt("UnlockSkin9", 1);
    store.setInt("PlayerCarIndex", 4);
    store.setInt("PlayerColorIndex", 9);
    store.setInt("PlayerLampIndex", 2);
    open();
    EXPECT_TRUE(ownedLook(car(4)));
    EXPECT_TRUE(selected(car(4)));
    EXPECT_FALSE(selected(car(0)));
    EXPECT_TRUE(ownedLook(skin(9)));
    EXPECT_TRUE(selected(skin(9)));
    EXPECT_EQ(shownStandCars(), std::vector<int32_t>{4});
    // Colour 9 and lamp 2 both reach the stand. No unlock flag was stored for the lamp, so its
    // index alone is enough for it to be worn.
    EXPECT_EQ(standLooks(4), (std::pair<int, int>{9, 2}));
    EXPECT_EQ(ui->LampPreviewIndex, 2);
    EXPECT_EQ(Profile::PlayerCarIndex, 4);
    EXPECT_EQ(Profile::PlayerColorIndex, 9);
}

TEST_F(GarageTest, AStoredChoiceTheGarageHasNoCardForFallsBackToTheFirst) {
    // 42 lies past the nine car cards and -3 below the first colour, so both ends of the range are
    // covered. The profile itself must be corrected, not only what is drawn.
    store.setInt("PlayerCarIndex", 42);
    store.setInt("PlayerColorIndex", -3);
    open();
    EXPECT_EQ(Profile::PlayerCarIndex, 0);
    EXPECT_EQ(Profile::PlayerColorIndex, 0);
    EXPECT_TRUE(selected(car(0)));
    EXPECT_EQ(shownStandCars(), std::vector<int32_t>{0});
}

TEST_F(GarageTest, APlayersCarNotStoredAsOwnedShowsInItsOwnColour) {
    // The stored flag decides, not the chosen-car flag the garage opens with.
    store.setInt("PlayerCarIndex", 5);
    store.setInt("UnlockSkin9", 1);
    store.setInt("PlayerColorIndex", 9);
    open();
    EXPECT_EQ(Profile::PlayerCarIndex, 5);
    // UnlockCar5 is missing from the store, so although car 5 stays the player's car, the stand
    // treats it like a previewed locked car. The owned and chosen colour 9 gives way to the car's
    // own colour.
    EXPECT_EQ(ui->SkinPreviewIndex, defaultColor(5));
    EXPECT_EQ(standLooks(5).first, defaultColor(5));
}

TEST_F(GarageTest, TappingALockedCarPreviewsItInItsOwnColourWithItsPrice) {
    // The SUV's own colour is locked on a fresh save, the hatchback's is
    // owned here: the video offer follows the colour, which is chosen last.
    struct Case {
        int32_t car;
        bool ownColourOwned;
    };
    for (const Case& c : {Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(c.car);
        // Each case needs an untouched save, so the pair of SetUp() and TearDown() is run by hand
        // inside the pair the test framework already runs around the body. The fixture has to bear
        // being set up repeatedly. The unlock flag must be stored between SetUp() and open().
        SetUp();
        const int32_t own = defaultColor(c.car);
        // Colour 0 is owned on a fresh save. If a car's own colour were 0, the locked case would
        // silently test an owned colour.
        ASSERT_NE(own, 0);
        if (c.ownColourOwned)
            store.setInt("UnlockSkin" + std::to_string(own), 1);
        open();
        car(c.car).Choose();
        EXPECT_EQ(Profile::PlayerCarIndex, 0) << "a locked car is only previewed";
        EXPECT_EQ(ui->CarPreviewIndex, c.car);
        EXPECT_TRUE(selected(car(c.car)));
        EXPECT_FALSE(selected(car(0)));
        EXPECT_EQ(shownStandCars(), std::vector<int32_t>{c.car});
        EXPECT_EQ(standLooks(c.car).first, own);
        EXPECT_TRUE(buyShown(kCar));
        EXPECT_EQ(buy(kCar).CostText.front()->text(), Profile::CostToString(carPrice(c.car)));
        EXPECT_EQ(ui->SkinPreviewIndex, own);
        EXPECT_EQ(buyShown(kSkin), !c.ownColourOwned);
        EXPECT_EQ(rvShown(), !c.ownColourOwned);
        // Choosing a locked car also chooses its own colour. When that colour is owned the profile
        // takes it at once, although the car itself is still not bought; when it is locked the
        // profile stays at 0.
        EXPECT_EQ(Profile::PlayerColorIndex, c.ownColourOwned ? own : 0)
            << "an owned colour becomes the player's the moment it is chosen";
        TearDown();
    }
}

TEST_F(GarageTest, ChoosingAnOwnedCarMakesItThePlayersWithThePlayersColour) {
    store.setInt("UnlockCar6", 1);
    store.setInt("UnlockSkin5", 1);
    store.setInt("PlayerColorIndex", 5);
    open();
    car(6).Choose();
    EXPECT_EQ(Profile::PlayerCarIndex, 6);
    EXPECT_EQ(Profile::PlayerColorIndex, 5);
    EXPECT_EQ(standLooks(6).first, 5);
    EXPECT_FALSE(buyShown(kCar));
    EXPECT_FALSE(buyShown(kSkin));
    EXPECT_FALSE(rvShown());
    // Two handlers ran, each ending with its pulse.
    const std::vector<std::string> pulses = haptics.pulses();
    // Asserted because size() - 2 is unsigned and would wrap round to a huge index if fewer than
    // two pulses had been recorded.
    ASSERT_GE(pulses.size(), 2u);
    EXPECT_EQ(pulses.back(), "Medium");
    EXPECT_EQ(pulses[pulses.size() - 2], "Medium");
}

TEST_F(GarageTest, ALockedColourIsPreviewedAndPricedButTheCarKeepsThePlayersColour) {
    open();
    skin(7).Choose();
    // The preview is kept apart from the profile: the stand wears colour 7 while the player's
    // colour is still 0. Choosing the owned colour 0 afterwards ends the offer and hides both the
    // price and the video button.
    EXPECT_EQ(Profile::PlayerColorIndex, 0);
    EXPECT_EQ(standLooks(0).first, 7);
    EXPECT_TRUE(selected(skin(7)));
    EXPECT_FALSE(selected(skin(0)));
    EXPECT_TRUE(buyShown(kSkin));
    EXPECT_EQ(buy(kSkin).CostText.front()->text(), "900");
    EXPECT_TRUE(rvShown());
    skin(0).Choose();
    EXPECT_FALSE(buyShown(kSkin));
    EXPECT_FALSE(rvShown());
}

TEST_F(GarageTest, ABuyButtonCanBePressedFromExactlyThePrice) {
    struct Case {
        // `above` is added to the price to get the balance. For car 4 at 2700, -1 gives 2699 and a
        // dead button, while 0 gives 2700 and a live one, so the comparison must include equality.
        int32_t which;
        int32_t above;
        bool interactable;
    };
    for (const Case& c : {Case{kCar, -1, false}, Case{kCar, 0, true}, Case{kSkin, -1, false},
                          Case{kSkin, 0, true}, Case{kSkin, 500, true}}) {
        SCOPED_TRACE(std::to_string(c.which) + " " + std::to_string(c.above));
        SetUp();
        // The shipped prices of car 4 and colour 9.
        const int32_t price = c.which == kCar ? 2700 : 1200;
        store.setInt("PremMoney", price + c.above);
        open();
        if (c.which == kCar)
            car(4).Choose();
        else
            skin(9).Choose();
        // Checked in the cases that cannot pay as well: too low a balance disables the button but
        // does not hide it.
        EXPECT_TRUE(buyShown(c.which));
        EXPECT_EQ(buyInteractable(c.which), c.interactable);
        TearDown();
    }
}

TEST_F(GarageTest, BuyingACarTakesItsPriceAndComesWithItsOwnColour) {
    store.setInt("PremMoney", 2000);
    open();
    const int32_t own = defaultColor(3);
    car(3).Choose();
    ui->BuyCar();
    EXPECT_EQ(Profile::PremMoney, 2000 - carPrice(3));
    EXPECT_EQ(ui->PremMoneyText->text(), Profile::CostToString(2000 - carPrice(3)));
    EXPECT_EQ(store.getInt("UnlockCar3", 0), 1);
    // One payment stores two flags, the car's and its own colour's. That is why the colour's buy
    // button and the video offer must be gone too, though BuySkin() was not called.
    EXPECT_EQ(store.getInt("UnlockSkin" + std::to_string(own), 0), 1);
    EXPECT_EQ(Profile::PlayerCarIndex, 3);
    EXPECT_EQ(Profile::PlayerColorIndex, own);
    EXPECT_TRUE(car(3).IsUnlock);
    EXPECT_TRUE(ownedLook(car(3)));
    EXPECT_TRUE(ownedLook(skin(own)));
    EXPECT_TRUE(selected(skin(own)));
    EXPECT_FALSE(buyShown(kCar));
    EXPECT_FALSE(buyShown(kSkin));
    EXPECT_FALSE(rvShown());
    EXPECT_EQ(standLooks(3).first, own);
    EXPECT_FALSE(ui->BuyCarParticle->particles().empty()) << "the purchase bursts over the stand";
    const std::vector<nlohmann::json> events = designEvents();
    // Exactly one event: the colour that comes with the car is not reported as a purchase of its
    // own.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "BuyCar");
    EXPECT_EQ(events[0]["dimensions"][0], "3");
    EXPECT_EQ(haptics.pulses().back(), "Medium");
    // The price goes through the same shortening as on the cards. A price of 1800 out of 2000
    // shows as "-1.8K" and leaves 200.
    EXPECT_EQ(spentLabels(), std::vector<std::string>{"-1.8K"});
    // Sixty frames of a sixtieth of a second advance the world by one second, by which time the
    // effect must have ended.
    for (int frame = 0; frame < 60; ++frame)
        engine.runFrame(1.0 / 60.0);
    EXPECT_TRUE(spentLabels().empty()) << "the spent amount floats away and is gone";
}

TEST_F(GarageTest, BuyingACarWhoseColourIsOwnedStillPaintsItInThatColour) {
    store.setInt("PremMoney", 5000);
    const int32_t own = defaultColor(2);
    store.setInt("UnlockSkin" + std::to_string(own), 1);
    store.setInt("UnlockSkin11", 1);
    store.setInt("PlayerColorIndex", 11);
    open();
    car(2).Choose();
    // The player's colour changes from 11 to the car's own one before any money is spent, since
    // choosing the car also chooses a colour that is already owned. The purchase must then leave
    // that colour in place.
    EXPECT_EQ(Profile::PlayerColorIndex, own) << "the owned own colour was chosen with the preview";
    ui->BuyCar();
    EXPECT_EQ(Profile::PlayerCarIndex, 2);
    EXPECT_EQ(Profile::PlayerColorIndex, own);
}

TEST_F(GarageTest, BuyingTheCarLevelProgressWasUnlockingPicksAnotherTarget) {
    // Buying the target itself, car 2, moves the target to car 1, the lowest one still locked.
    // Buying car 4 leaves it at 2, because that car is still locked, even though car 1 has a lower
    // number.
    struct Case {
        int32_t bought;
        int32_t targetAfter;
    };
    // Progress aims at car 2 on a fresh save; the next target is the lowest
    // other locked car.
    for (const Case& c : {Case{2, 1}, Case{4, 2}}) {
        SCOPED_TRACE(c.bought);
        SetUp();
        store.setInt("PremMoney", 10000);
        open();
        ASSERT_EQ(Profile::UnlockCarIndex, 2);
        car(c.bought).Choose();
        ui->BuyCar();
        EXPECT_EQ(Profile::UnlockCarIndex, c.targetAfter);
        TearDown();
    }
}

TEST_F(GarageTest, BuyingAColourTakesItsPriceAndMakesItThePlayers) {
    store.setInt("PremMoney", 1000);
    open();
    skin(6).Choose();
    ui->BuySkin();
    EXPECT_EQ(Profile::PremMoney, 1000 - skinPrice(6));
    EXPECT_EQ(store.getInt("UnlockSkin6", 0), 1);
    EXPECT_EQ(Profile::PlayerColorIndex, 6);
    EXPECT_EQ(Profile::PlayerCarIndex, 0);
    EXPECT_TRUE(ownedLook(skin(6)));
    EXPECT_FALSE(buyShown(kSkin));
    EXPECT_FALSE(rvShown());
    EXPECT_FALSE(ui->BuyCarParticle->particles().empty());
    const std::vector<nlohmann::json> events = designEvents();
    // BuyColor is the only event, with the colour's index as its first dimension, sent as text.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "BuyColor");
    EXPECT_EQ(events[0]["dimensions"][0], "6");
    // Owned now: a tap chooses it again without a price.
    skin(0).Choose();
    // Colour 0 was chosen just before so that this tap has to change something. Without that step
    // the colour would still be 6 from the purchase and the check would prove nothing.
    skin(6).Choose();
    EXPECT_EQ(Profile::PlayerColorIndex, 6);
    EXPECT_FALSE(buyShown(kSkin));
}

TEST_F(GarageTest, AColourPurchaseRefreshesTheCarsButtonAndBuyingChecksTheBalanceItself) {
    // A car previewed, a colour bought on the other page: the car's button
    // follows the new balance, and a press the balance no longer covers (a
    // stale button, a script) is refused without touching the money.
    open();
    // Set after open(), so the following choose is what reads it. The sum covers the car at first,
    // and paying for colour 3 leaves it exactly one short of the car's price.
    Profile::PremMoney = carPrice(2) + skinPrice(3) - 1;
    car(2).Choose();
    ASSERT_TRUE(buyInteractable(kCar));
    skin(3).Choose();
    ui->BuySkin();
    EXPECT_EQ(Profile::PremMoney, carPrice(2) - 1);
    EXPECT_FALSE(buyInteractable(kCar)) << "refreshed by the purchase";
    // Drops the pulses from the choosing and buying above, so the list compared below holds only
    // what the refused purchase gave.
    haptics.clearRecords();
    ui->BuyCar();
    EXPECT_EQ(Profile::PremMoney, carPrice(2) - 1) << "refused: never below 0";
    EXPECT_FALSE(store.hasKey("UnlockCar2"));
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>{"Failure"});
    ui->BuySkin();
    EXPECT_EQ(Profile::PremMoney, carPrice(2) - 1) << "an owned colour is never paid twice";
}

TEST_F(GarageTest, AHeartPurchaseRefreshesBothBuyButtons) {
    // Hearts are paid for with Money, a balance apart from the PremMoney that the car and colour
    // buttons look at. The fresh save has too little of the latter for either button.
    store.setInt("Money", 600);
    store.setInt("Hearts", 1);
    open();
    car(1).Choose();
    skin(1).Choose();
    ASSERT_FALSE(buyInteractable(kCar));
    ASSERT_FALSE(buyInteractable(kSkin));
    // Premium money that arrived by another way since the last choose.
    Profile::PremMoney = carPrice(1);
    // Writing to Profile directly refreshes nothing, so both buttons are still disabled here. They
    // can only come alive through the heart purchase, which has to refresh them although it spends
    // the other currency.
    ui->SetHeartsPanel();
    ui->BuyHeart();
    EXPECT_EQ(Profile::Hearts, 2);
    EXPECT_TRUE(buyInteractable(kCar));
    EXPECT_TRUE(buyInteractable(kSkin));
}

TEST_F(GarageTest, TabsShowOnePageAndLockItsOwnTab) {
    open();
    ASSERT_EQ(ui->GarrageWindows.size(), 2u);
    ASSERT_EQ(ui->GarrageVkladkiButtons.size(), 2u);
    // The cases build on each other. Pages 5 and -1 must leave page 0 from the step before, and
    // the last case shows that a valid page still opens after the refused ones.
    struct Case {
        int32_t window;
        int32_t shown;
    };
    // An unknown page changes nothing.
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{5, 0}, Case{-1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.window);
        ui->SetGarrageWindow(c.window);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(ui->GarrageWindows[static_cast<size_t>(i)]->activeSelf(), i == c.shown);
            // The tab of the open page cannot be pressed, and the other one can.
            EXPECT_EQ(ui->GarrageVkladkiButtons[static_cast<size_t>(i)]->interactable, i != c.shown);
        }
    }
}

TEST_F(GarageTest, TheVideoButtonAsksForThePremiumMoneyVideo) {
    struct Case {
        bool videos;
        bool panel;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.videos);
        SetUp();
        ReadyAds ads;
        // Set before the world starts. A null service stands for a platform without videos, in
        // which case the "no ads" panel must open and the interface must not be blocked.
        engine.services().ads = c.videos ? &ads : nullptr;
        open();
        car(3).Choose();
        ASSERT_TRUE(rvShown());
        ui->RewardGarrageMoney();
        EXPECT_EQ(ads.shown,
                  c.videos ? std::vector<std::string>{"GarrageMoney"} : std::vector<std::string>{});
        EXPECT_EQ(ui->AdsNedostupnoPanel->activeSelf(), c.panel);
        EXPECT_EQ(ui->UIBlocker->activeSelf(), c.videos) << "the interface waits for the video";
        EXPECT_EQ(haptics.pulses().back(), "Medium");
        // The order matters: `ads` lives only for this pass, so the engine is shut down and its
        // pointer cleared before the object is destroyed at the closing brace.
        engine.shutdown();
        engine.services().ads = nullptr;
        TearDown();
    }
}

TEST_F(GarageTest, LampCardsDoNothingAndBuyLampChangesNothing) {
    store.setInt("PremMoney", 900);
    open();
    // The lamp card is made by hand and given its type before Initialization(), so that it is set
    // up as a lamp. Its price of 500 is below the balance of 900, so a lack of money cannot be the
    // reason why nothing happens.
    Object* holder = engine.world()->createObject("LampCard_1");
    GarrageButton* lamp = holder->addComponent<GarrageButton>();
    lamp->Type = GarrageButton::MetaType::Lamp;
    lamp->Initialization(1, ui, 500);
    EXPECT_FALSE(lamp->IsUnlock);
    // Profile and stored keys are compared separately, since a new key could be written to the
    // store without the profile's own fields changing.
    const nlohmann::json before = Profile::toJson();
    const std::vector<std::string> keys = storedKeys();
    lamp->Choose();
    ui->BuyLamp();
    EXPECT_EQ(Profile::toJson(), before);
    EXPECT_EQ(storedKeys(), keys);
    EXPECT_EQ(ui->LampPreviewIndex, 0);
    EXPECT_EQ(game->PreviewLampIndex, 0);
    // Called directly, Unlock() does write a flag, so it is choosing and BuyLamp() that have no
    // effect on lamps, not the card's storage. The key must follow the card's type and not fall
    // back to the car's.
    lamp->Unlock();
    EXPECT_EQ(store.getInt("UnlockLamp1", 0), 1) << "a lamp card stores a lamp's flag";
    EXPECT_EQ(store.getInt("UnlockCar1", 0), 0);
}

} // namespace

} // namespace tv::test
