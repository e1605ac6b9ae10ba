/*
 * Checks where widgets land on screen and what the interface hands to the renderer. The tests
 * build canvases out of anchored boxes, then either ask for a widget's screen rectangle, which
 * needs no frame, or run a frame and read the resulting draw list. Canvas units are laid out
 * against 1080 by 1920 and scaled to the window, with y growing downward. The draw list is filled
 * anew by each frame, so items are read after the frame they belong to.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateLabels.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiQueries.h"

using namespace tv;
using tv::testing::expectRect;

namespace {

struct LayoutTest : tv::testing::UiFixture {
    ScreenRect rectOf(const std::string& name) {
        auto r = visibleWidgetRect(world(), name);
        EXPECT_TRUE(r.has_value()) << name;
        return r.value_or(ScreenRect{});
    }
    const DrawItem2D& item(size_t i) { return ui.drawList().items().at(i); }
};

} // namespace

TEST_F(LayoutTest, AnchorsOffsetsAndPivotsFollowTheWindow) {
    Object* root = canvas();
    Object* inset = world().createObject("Inset", &root->node());
    // The last two pairs are insets from the left and top, and from the right and bottom. At half
    // scale the far corner is 540 - 40 / 2 = 520 and 960 - 50 / 2 = 935.
    inset->addComponent<UiRect>()->stretch({0, 0}, {1, 1}, {20, 30}, {40, 50});
    box("TopLeft", root, {0, 0}, {10, 20}, {100, 50}, {0, 0});
    box("BottomRight", root, {1, 1}, {-10, -10}, {200, 100}, {1, 1});
    Object* centre = box("Centre", root, {0.5f, 0.5f}, {0, 100}, {300, 300});
    Object* header = world().createObject("Header", &root->node());
    // Both anchors lie on the top edge, so the width follows the window while the height comes
    // from sizeDelta. With pivot y 0 those 200 units extend down from the edge.
    header->addComponent<UiRect>()->setPivot({0.5f, 0}).stretch({0, 0}, {1, 0});
    header->getComponent<UiRect>()->sizeDelta.y = 200;
    Object* half = world().createObject("RightHalf", &centre->node());
    half->addComponent<UiRect>()->stretch({0.5f, 0}, {1, 1});

    struct Expect {
        const char* name;
        glm::vec2 min, max;
    };
    struct Case {
        glm::ivec2 window;
        std::vector<Expect> rects;
    };
    const Case cases[] = {
        {{540, 960},
         {{"Canvas", {0, 0}, {540, 960}},
          {"Inset", {10, 15}, {520, 935}},
          {"TopLeft", {5, 10}, {55, 35}},
          {"BottomRight", {435, 905}, {535, 955}},
          {"Centre", {195, 455}, {345, 605}},
          {"Header", {0, 0}, {540, 100}},
          {"RightHalf", {270, 455}, {345, 605}}}},
        // A taller phone: the width sets the scale, stretched rects take the height.
        {{1080, 2340},
         {{"Canvas", {0, 0}, {1080, 2340}},
          {"Inset", {20, 30}, {1040, 2290}},
          {"TopLeft", {10, 20}, {110, 70}},
          {"BottomRight", {870, 2230}, {1070, 2330}},
          {"Centre", {390, 1120}, {690, 1420}},
          {"Header", {0, 0}, {1080, 200}},
          {"RightHalf", {540, 1120}, {690, 1420}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.x << "x" << c.window.y);
        engine.input().setScreenSize(c.window);
        for (const Expect& e : c.rects) {
            SCOPED_TRACE(e.name);
            expectRect(rectOf(e.name), e.min, e.max);
        }
    }
}

TEST(CanvasTest, ScaleKeepsTheReferenceLayoutOnScreen) {
    const Canvas canvas;
    EXPECT_FLOAT_EQ(canvas.scaleFor({1080, 1920}), 1.0f);
    EXPECT_FLOAT_EQ(canvas.scaleFor({540, 960}), 0.5f);
    EXPECT_FLOAT_EQ(canvas.scaleFor({1080, 2400}), 1.0f); // taller: width decides
    EXPECT_FLOAT_EQ(canvas.scaleFor({1920, 960}), 0.5f);  // landscape: height decides
}

TEST_F(LayoutTest, RotationAndScaleTurnAboutThePivot) {
    Object* root = canvas();
    Object* wheel = box("Wheel", root, {0.5f, 0.5f}, {0, 0}, {400, 200});
    box("Tip", wheel, {1, 0.5f}, {0, 0}, {20, 20});
    wheel->getComponent<UiRect>()->setRotationDegrees(90); // counter-clockwise on screen
    Object* corner = box("Corner", root, {0, 0}, {10, 20}, {100, 50}, {0, 0});
    corner->node().setLocalScale({2, 2, 1});

    // A turned widget is reported by its upright bounds: 400 by 200 about (540, 960) becomes 200
    // by 400. Corner, with its pivot at the top left, grows from (10, 20) only to the right and
    // down.
    expectRect(rectOf("Wheel"), {440, 760}, {640, 1160});
    // The tip on the wheel's right edge swings up to the top.
    expectRect(rectOf("Tip"), {530, 750}, {550, 770});
    expectRect(rectOf("Corner"), {10, 20}, {210, 120});

    frame();
    ASSERT_EQ(ui.drawList().items().size(), 0u); // boxes without graphics draw nothing
    wheel->addComponent<Image>();
    wheel->findChild("Tip")->addComponent<Image>();
    frame();
    ASSERT_EQ(ui.drawList().items().size(), 2u);
    // The draw item keeps the unturned rectangle and a separate angle, whose sign is the reverse
    // of the node's: 90 becomes -90.
    EXPECT_FLOAT_EQ(item(0).rotationDegrees, -90.0f);
    expectRect({item(0).min, item(0).max}, {340, 860}, {740, 1060});
    // The child turns with its parent, about its own centre at the swung position.
    EXPECT_FLOAT_EQ(item(1).rotationDegrees, -90.0f);
    expectRect({item(1).min, item(1).max}, {530, 750}, {550, 770});

    // A point inside the turned wheel but outside its unturned rectangle.
    const UiHit inside = hitTest(layoutInterface(world(), {1080, 1920}, {}), {540, 1100});
    // y 1100 lies beyond the unturned bottom at 1060 but within the turned one at 1160; x 700
    // below is the reverse case, inside 740 but outside 640.
    EXPECT_EQ(inside.graphic, wheel);
    const UiHit outside = hitTest(layoutInterface(world(), {1080, 1920}, {}), {700, 960});
    EXPECT_FALSE(outside.taken);
}

TEST_F(LayoutTest, DrawOrderVisibilityAndAlpha) {
    // The canvas with the higher number is created first, so finding it drawn last shows that the
    // number, not the order of creation, decides.
    Object* top = canvas("Top", 1);
    Object* bottom = canvas("Bottom", 0);
    box("TopImage", top, {0.5f, 0.5f}, {0, 0}, {10, 10})->addComponent<Image>()->sprite.icon = Icon::Heart;
    Object* panel = stretched("Panel", bottom);
    panel->addComponent<UiGroup>()->alpha = 0.5f;
    Image* back = box("Back", panel, {0.5f, 0.5f}, {0, 0}, {10, 10})->addComponent<Image>();
    back->color = {1, 0, 0, 0.5f};
    back->sprite.cornerRadius = 8;
    box("Front", panel, {0.5f, 0.5f}, {0, 0}, {10, 10})->addComponent<Image>()->sprite.texture = 7;
    Object* hidden = box("Hidden", panel, {0.5f, 0.5f}, {0, 0}, {10, 10});
    hidden->addComponent<Image>();
    hidden->setActive(false);

    engine.input().setScreenSize({540, 960});
    frame();
    ASSERT_EQ(ui.drawList().items().size(), 3u);
    EXPECT_EQ(item(0).kind, DrawItem2D::Kind::Rect);
    // Group alpha 0.5 times colour alpha 0.5. The corner radius is a length in canvas units, so 8
    // becomes 4 in the half-size window.
    EXPECT_FLOAT_EQ(item(0).color.a, 0.25f);
    EXPECT_FLOAT_EQ(item(0).cornerRadius, 4.0f);
    EXPECT_EQ(item(1).kind, DrawItem2D::Kind::Texture);
    EXPECT_EQ(item(1).texture, 7u);
    EXPECT_EQ(item(2).kind, DrawItem2D::Kind::Icon);
    EXPECT_EQ(item(2).icon, Icon::Heart);
    EXPECT_FLOAT_EQ(item(2).color.a, 1.0f);

    top->getComponent<Canvas>()->setEnabled(false);
    bottom->findChild("Panel")->setActive(false);
    frame();
    EXPECT_TRUE(ui.drawList().items().empty());
}

TEST_F(LayoutTest, LabelsCarryScaledFontStrippedTextAndColourRuns) {
    Object* root = canvas();
    Object* button = box("Buy", root, {0.5f, 0.5f}, {0, 0}, {400, 100});
    button->addComponent<Image>();
    Button* b = button->addComponent<Button>();
    b->disabledTint = {0.5f, 0.5f, 0.5f, 0.5f};
    Label* label = stretched("BuyText", button)->addComponent<Label>();
    label->setText("Beat it in <color=#53FF00>12s</color> or less");
    label->fontSize = 60;
    label->align = TextAlign::Left;

    engine.input().setScreenSize({540, 960});
    frame();
    ASSERT_EQ(ui.drawList().items().size(), 2u);
    const DrawItem2D& text = item(1);
    EXPECT_EQ(text.kind, DrawItem2D::Kind::Text);
    EXPECT_EQ(text.text, "Beat it in 12s or less");
    EXPECT_EQ(label->text(), "Beat it in <color=#53FF00>12s</color> or less");
    EXPECT_FLOAT_EQ(text.fontSize, 30.0f);
    EXPECT_EQ(text.align, TextAlign::Left);
    // 'Beat it in ' has 11 characters and '12s' three more, so the runs start at 11 and 14,
    // counted in the stripped text. The second returns to the label's own colour.
    ASSERT_EQ(text.colorRuns.size(), 2u);
    EXPECT_EQ(text.colorRuns[0].start, 11u);
    EXPECT_NEAR(text.colorRuns[0].color.g, 1.0f, 1e-6);
    EXPECT_EQ(text.colorRuns[1].start, 14u);
    EXPECT_EQ(text.colorRuns[1].color, text.color);

    // A disabled button dims itself and what it holds.
    b->interactable = false;
    // The reference named text points into the list of the earlier frame and must not be used
    // after this one; the checks below fetch the items again.
    frame();
    EXPECT_FLOAT_EQ(item(0).color.a, 0.5f);
    EXPECT_FLOAT_EQ(item(1).color.r, 0.5f);
    EXPECT_FLOAT_EQ(item(1).colorRuns[0].color.g, 0.5f);
}

TEST_F(LayoutTest, SliderMovesItsFillAndHandle) {
    Object* root = canvas();
    Object* bar = box("Bar", root, {0, 0}, {0, 0}, {1000, 50}, {0, 0});
    Slider* slider = bar->addComponent<Slider>();
    Object* fill = stretched("Fill", bar);
    Object* handle = box("Handle", bar, {0, 0.5f}, {0, 0}, {40, 40});
    slider->fillRect = fill->getComponent<UiRect>();
    slider->handleRect = handle->getComponent<UiRect>();
    slider->setRange(0, 200);
    slider->setValue(50);

    expectRect(rectOf("Fill"), {0, 0}, {250, 50});
    // The handle keeps its size and follows by its anchor: 50 of 200 puts its centre at x 250, so
    // it spans 230 to 270.
    expectRect(rectOf("Handle"), {230, 5}, {270, 45});
    slider->setValue(500);
    EXPECT_FLOAT_EQ(slider->value(), 200.0f);
    expectRect(rectOf("Fill"), {0, 0}, {1000, 50});
}

TEST_F(LayoutTest, ImmediateLabelsLastOneFrameAboveEverything) {
    Object* root = canvas();
    box("Back", root, {0.5f, 0.5f}, {0, 0}, {10, 10})->addComponent<Image>();
    auto& labels = world().system<ImmediateLabels>();
    labels.drawLabel(ScreenRect::fromXywh(10, 35, 200, 25), "Arrow keys to <color=red>move</color> camera");
    frame();
    ASSERT_EQ(ui.drawList().items().size(), 2u);
    const DrawItem2D& text = item(1);
    EXPECT_EQ(text.text, "Arrow keys to move camera");
    expectRect({text.min, text.max}, {10, 35}, {210, 60});
    ASSERT_EQ(text.colorRuns.size(), 2u);
    EXPECT_EQ(text.colorRuns[0].color, glm::vec4(1, 0, 0, 1));
    // Drawing consumes the queued labels, so a caller has to queue them anew for each frame; the
    // second frame shows just the image.
    EXPECT_TRUE(labels.entries().empty());
    frame();
    EXPECT_EQ(ui.drawList().items().size(), 1u);
}
