// The heart widgets are laid out before the world's own screens; these
// check that they still come out on top of them.

#include "worlds/SpineWorldFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"
#include "profile/HeartSystemModule.h"
#include "ui/UiController.h"

namespace tv::test {

namespace {

constexpr glm::vec2 kScreen{1080.0f, 1920.0f};

class HeartsLayoutTest : public SpineWorldFixture {
protected:
    // Past the world's opening fade, which takes every press while it lasts.
    void settle() {
        for (int frame = 0; frame < 60; ++frame)
            engine.runFrame(1.0 / 60.0);
    }
    // What a press at the centre of the shown object with that name reaches.
    UiHit pressOn(const std::string& name) {
        const std::vector<UiNode> nodes = layoutInterface(*engine.world(), kScreen, {});
        for (const UiNode& node : nodes)
            if (node.object->name() == name)
                return hitTest(nodes, node.screenBounds().center());
        ADD_FAILURE() << name << " is not shown";
        return {};
    }
};

TEST_F(HeartsLayoutTest, ShopControlsOverTheMainMenuTakeTheirPresses) {
    store.setInt("Hearts", 0);
    start(worldNumber(WorldIndex::MainMenu));
    settle();
    find<UiController>().Play();
    engine.runFrame(1.0 / 60.0);
    for (const char* control : {"CloseHeartsOutPanel", "HeartsBuyButton", "RewardAddHeart"}) {
        SCOPED_TRACE(control);
        const UiHit hit = pressOn(control);
        ASSERT_NE(hit.button, nullptr);
        EXPECT_EQ(hit.button->object().name(), control);
    }
    EXPECT_EQ(pressOn("LivesCountSlider").slider, find<HeartSystemModule>().LivesCountSlider.get());
}

TEST_F(HeartsLayoutTest, LoseScreenHeartsCardIsAboveTheLoseMenu) {
    start(worldNumber(WorldIndex::Play));
    settle();
    find<UiController>().SetLoseMenu(true);
    HeartSystemModule& hearts = find<HeartSystemModule>();
    hearts.SetHeartsPanel(true);
    engine.runFrame(1.0 / 60.0);
    const UiHit hit = pressOn("HeartsPanel");
    ASSERT_NE(hit.graphic, nullptr);
    EXPECT_TRUE(hit.graphic == hearts.HeartsPanel.get() ||
                hit.graphic->node().isChildOf(&hearts.HeartsPanel->node()));
}

} // namespace

} // namespace tv::test
