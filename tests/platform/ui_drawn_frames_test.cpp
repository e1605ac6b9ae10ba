#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQueries.h"

using namespace tv;

namespace {

// A button with a caption; frames are drawn only when `drawn` says so.
struct DrawnFramesTest : tv::testing::UiFixture {
    bool drawn = false;
    int clicks = 0;
    int asked = 0;

    DrawnFramesTest() {
        Object* play = box("Play", canvas(), {0.5f, 0.5f}, {0, 0}, {400, 200});
        play->addComponent<Image>();
        play->addComponent<Label>()->setText("PLAY");
        play->addComponent<Button>()->onClick = [this] { ++clicks; };
        ui.setDrawnFrames([this] {
            ++asked;
            return drawn;
        });
    }
};

} // namespace

TEST_F(DrawnFramesTest, UndrawnFramesHaveNoDrawListYetTapsAndQueriesSeeTheLayout) {
    frame();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ui.drawList().items().empty());
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(visibleLabelTexts(world()).at("Play"), "PLAY");
    EXPECT_TRUE(visibleWidgetRect(world(), "Play").has_value());

    drawn = true;
    frame();
    ASSERT_EQ(ui.drawList().items().size(), 2u);
    EXPECT_EQ(ui.drawList().items()[1].text, "PLAY");

    // A frame that is not drawn leaves no stale list behind.
    drawn = false;
    frame();
    EXPECT_TRUE(ui.drawList().items().empty());
}
