// What the garage chooses is what the other worlds show: the main menu's
// stand and every car of a level wear the bought car, colour and the
// player's lamp, without the profile being saved in between.

#include "worlds/CarLooks.h"
#include "worlds/SpineWorldFixture.h"

#include "driving/CarController.h"
#include "driving/PlayerController.h"
#include "game_flow/GameController.h"
#include "levels/GameData.h"
#include "ui/GarrageButton.h"
#include "ui/UiController.h"

namespace tv::test {

namespace {

// Buys a look in the garage, moves to another world on the same running engine, and compares the
// cars found there by object name and by a pair of colour and lamp. Each test calls shop() first,
// because it starts the engine and makes the choice; go() then changes world without starting the
// fixture again. The choice is read back from the static Profile fields before any world change.
class GarageChoiceTest : public SpineWorldFixture {
protected:
    // In the garage: buys car 3, then colour 6, leaving with lamp 1 chosen.
    void shop() {
        // Both values go into the store before the start, so they are there when the world loads
        // the profile. The money has to cover both purchases.
        store.setInt("PremMoney", 5000);
        store.setInt("PlayerLampIndex", 1);
        start(worldNumber(WorldIndex::Garage));
        UiController& ui = find<UiController>();
        // The buy calls take no argument and act on the card chosen just before, so each Choose()
        // must precede its purchase.
        ui.CarCards.at(3)->Choose();
        ui.BuyCar();
        ui.SkinCards.at(6)->Choose();
        ui.BuySkin();
        ASSERT_EQ(Profile::PlayerCarIndex, 3);
        ASSERT_EQ(Profile::PlayerColorIndex, 6);
    }

    void go(WorldIndex world) {
        engine.loadWorldNow(worldNumber(world));
        for (int i = 0; i < 30; ++i)
            engine.runFrame(1.0 / 60.0);
    }

    // A car placed in a world carries its template's name, which lets the tests recognise the kind
    // from the object alone.
    static const std::string& kindName(int32_t car) { return GameData::Shared().carTemplate(car)->name(); }
};

TEST_F(GarageChoiceTest, TheMainMenuStandShowsTheChosenCarColourAndLamp) {
    shop();
    go(WorldIndex::MainMenu);
    const GameController& game = find<GameController>();
    ASSERT_TRUE(game.MainMenuStartNode);
    // Exactly one child, so a second car left on the stand would fail too.
    ASSERT_EQ(game.MainMenuStartNode->node().childCount(), 1);
    const Object& shown = game.MainMenuStartNode->node().child(0)->object();
    EXPECT_EQ(shown.name(), kindName(3));
    const CarController* car = shown.getComponent<CarController>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(carLooks(*car->carVisualController), (std::pair<int, int>{6, 1}));
}

TEST_F(GarageChoiceTest, EveryCarOfALevelIsTheChosenCarInTheChosenLooks) {
    shop();
    go(WorldIndex::Play);
    const PlayerController& cars = find<PlayerController>();
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_FALSE(cars.carControllers.empty());
    for (const Ref<CarController>& car : cars.carControllers) {
        ASSERT_TRUE(car);
        EXPECT_EQ(car->object().name(), kindName(3));
        EXPECT_EQ(carLooks(*car->carVisualController), (std::pair<int, int>{6, 1}));
    }
}

TEST_F(GarageChoiceTest, TheGarageOpensOnWhatWasChosenBefore) {
    shop();
    // Going through the menu replaces the garage world, so the indexes below come from a new
    // UiController and not from the one that did the shopping.
    go(WorldIndex::MainMenu);
    go(WorldIndex::Garage);
    const UiController& ui = find<UiController>();
    const GameController& game = find<GameController>();
    EXPECT_EQ(ui.CarPreviewIndex, 3);
    EXPECT_EQ(ui.SkinPreviewIndex, 6);
    EXPECT_TRUE(ui.CarCards.at(3)->IsUnlock);
    EXPECT_TRUE(ui.SkinCards.at(6)->IsUnlock);
    EXPECT_TRUE(game.GarrageCarsObjects.at(3)->activeSelf());
    EXPECT_EQ(carLooks(*game.GarrageCarVisualControllers.at(3)), (std::pair<int, int>{6, 1}));
}

} // namespace

} // namespace tv::test
