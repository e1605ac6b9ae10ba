// The premium money effect in the real worlds: credited at once, the
// counter counts up a fifth of the amount per gem and ends on the exact
// amount; in the garage it keeps the player's hands off until then and
// refreshes the buy buttons.

#include "worlds/SpineWorldFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/BuyButton.h"
#include "ui/UiController.h"

#include <cmath>
#include <string>
#include <vector>

namespace tv::test {

namespace {

constexpr double kFrame = 1.0 / 60.0;

class PremMoneyEffectTest : public SpineWorldFixture {
protected:
    void open(WorldIndex world, int32_t premMoney) {
        store.setInt("PremMoney", premMoney);
        start(worldNumber(world));
        runFor(1.0);
        ui = &find<UiController>();
    }

    void runFor(double seconds) {
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames)
            engine.runFrame(kFrame);
    }

    bool blocked() const { return ui->UIBlocker->activeSelf(); }

    // Every text the counter shows, frame by frame, for two seconds.
    std::vector<std::string> countUp() {
        std::vector<std::string> shown{ui->PremMoneyText->text()};
        for (int frame = 0; frame < 120; ++frame) {
            engine.runFrame(kFrame);
            if (ui->PremMoneyText->text() != shown.back())
                shown.push_back(ui->PremMoneyText->text());
        }
        return shown;
    }

    UiController* ui = nullptr;
};

TEST_F(PremMoneyEffectTest, CountsUpAFifthPerGemAndEndsOnTheExactAmount) {
    open(WorldIndex::MainMenu, 20);
    haptics.clearRecords();
    ui->AddPremValuta(97);
    EXPECT_EQ(Profile::PremMoney, 117) << "credited at once";
    EXPECT_FALSE(blocked()) << "only the garage holds the player back";
    EXPECT_EQ(countUp(), (std::vector<std::string>{"20", "39", "58", "77", "96", "115", "117"}));
    EXPECT_EQ(haptics.pulses(), std::vector<std::string>(5, "Selection"));
}

TEST_F(PremMoneyEffectTest, InTheGarageItBlocksUntilDoneAndRefreshesTheBuyButtons) {
    open(WorldIndex::Garage, 0);
    // Car 1 costs 750 and is not owned on a fresh save.
    ui->ChooseCar(1, false);
    BuyButton& buyCar = *ui->GarrageBuyButtons.at(0);
    ASSERT_FALSE(buyCar.ButtonComponent->interactable);
    ui->AddPremValuta(800);
    EXPECT_TRUE(blocked());
    runFor(2.0);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(ui->PremMoneyText->text(), "800");
    EXPECT_TRUE(buyCar.ButtonComponent->interactable);
}

} // namespace

} // namespace tv::test
