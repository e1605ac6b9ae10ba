/*
 * Checks the queries a script uses to find things on screen: the texts of visible labels, the
 * rectangle of a named widget and that of a named world object with a collider. The tests build
 * canvases and world objects, ask for rectangles and compare them with pixels worked out by hand;
 * one feeds a rectangle's centre back into a tap. Anything placed in the world also needs a
 * projection, which the queries take as an argument and the interface keeps for drawing.
 */
#include "UiFixture.h"

#include "platform/physics/Colliders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQueries.h"
#include "platform/ui/WorldAnchor.h"

#include <functional>

using namespace tv;
using tv::testing::expectRect;

namespace {

struct AutomationTest : tv::testing::UiFixture {
    Label* label(const std::string& name, Object* parent, const std::string& text) {
        Label* l = box(name, parent, {0.5f, 0.5f}, {0, 0}, {200, 50})->addComponent<Label>();
        l->setText(text);
        return l;
    }
    // Looks down +z from the origin: x and y map straight to pixels around
    // the window's centre; points behind the camera are not in view.
    static std::optional<glm::vec2> project(glm::vec3 p) {
        // The plane of the camera itself counts as behind it. Depth is not used beyond this test,
        // so a point's distance does not change its pixel.
        if (p.z <= 0.0f)
            return std::nullopt;
        return glm::vec2(540 + p.x * 100, 960 - p.y * 100);
    }
};

} // namespace

TEST_F(AutomationTest, VisibleLabelsSkipHiddenBranches) {
    Object* root = canvas();
    label("MoneyText", root, "1.5K");
    Object* panel = stretched("HeartsOutPanel", root);
    label("LivesCountToBuyTxt", panel, "2");
    label("LevelTxt", root, "LEVEL <color=red>3</color>");
    Object* other = canvas("OffCanvas");
    label("Debug", other, "x");
    // Only the Canvas component is disabled and its object stays active, so this covers another
    // way of hiding than the panel below.
    other->getComponent<Canvas>()->setEnabled(false);

    using Texts = std::map<std::string, std::string>;
    // Texts come back as they were set, colour markup included.
    EXPECT_EQ(visibleLabelTexts(world()), (Texts{{"MoneyText", "1.5K"},
                                                 {"LivesCountToBuyTxt", "2"},
                                                 {"LevelTxt", "LEVEL <color=red>3</color>"}}));
    panel->setActive(false);
    EXPECT_EQ(visibleLabelTexts(world()),
              (Texts{{"MoneyText", "1.5K"}, {"LevelTxt", "LEVEL <color=red>3</color>"}}));
    EXPECT_FALSE(visibleWidgetRect(world(), "LivesCountToBuyTxt"));
    EXPECT_FALSE(visibleWidgetRect(world(), "Debug"));
    EXPECT_FALSE(visibleWidgetRect(world(), "NoSuchObject"));
}

TEST_F(AutomationTest, ScriptTapAtARectCentreClicks) {
    Object* root = canvas();
    Object* play = box("PlayButton", root, {0.5f, 1}, {0, -200}, {500, 160});
    play->addComponent<Image>();
    int clicks = 0;
    play->addComponent<Button>()->onClick = [&] { ++clicks; };

    // Half of the 1080 by 1920 layout in each direction, so that layout units and screen pixels
    // differ.
    engine.input().setScreenSize({540, 960});
    const auto rect = visibleWidgetRect(world(), "PlayButton");
    ASSERT_TRUE(rect);
    // In layout units the centre is (540, 1920 - 200) and the rectangle runs from (290, 1640) to
    // (790, 1800); the query returns half of that, in the pixels tap() expects.
    expectRect(*rect, {145, 820}, {395, 900});
    tap(rect->center());
    EXPECT_EQ(clicks, 1);
}

TEST_F(AutomationTest, WorldAnchoredWidgetsFollowTheirPoint) {
    Object* car = world().createObject("Car");
    car->node().setPosition({1, 2, 5});
    Object* popup = world().createObject("WowEffectObject", &car->node());
    popup->addComponent<UiRect>()->place({0.5f, 0.5f}, {0, -40}, {300, 80});
    popup->addComponent<WorldAnchor>();
    popup->addComponent<Label>()->setText("Wow!");
    Object* root = canvas();
    Object* tag = box("NameTag", root, {0, 0}, {0, 0}, {100, 40});
    WorldAnchor* anchor = tag->addComponent<WorldAnchor>();
    anchor->target = car;
    anchor->worldOffset = {0, 1, 0};

    ui.setProjection(project);
    // Without a projection nothing world-anchored is shown.
    EXPECT_FALSE(visibleWidgetRect(world(), "WowEffectObject"));
    // The car projects to (640, 760). The offset of -40 puts the centre at (640, 720), and 300 by
    // 80 around it gives these corners. With no target set, the anchor follows its own object, a
    // child of the car.
    expectRect(*visibleWidgetRect(world(), "WowEffectObject", ui.projection()), {490, 680}, {790, 760});
    // The world offset lifts the point to y = 3, which projects to (640, 660), the centre of the
    // 100 by 40 tag.
    expectRect(*visibleWidgetRect(world(), "NameTag", ui.projection()), {590, 640}, {690, 680});
    EXPECT_EQ(visibleLabelTexts(world(), ui.projection()).at("WowEffectObject"), "Wow!");

    frame();
    // The tag has nothing to draw, so the popup's label is the only item.
    ASSERT_EQ(ui.drawList().items().size(), 1u);
    EXPECT_EQ(ui.drawList().items()[0].text, "Wow!");

    car->node().setPosition({0, 0, -1}); // behind the camera
    EXPECT_FALSE(visibleWidgetRect(world(), "WowEffectObject", ui.projection()));
    EXPECT_FALSE(visibleWidgetRect(world(), "NameTag", ui.projection()));
    frame();
    EXPECT_TRUE(ui.drawList().items().empty());
}

TEST_F(AutomationTest, WorldObjectsAreFoundByTheirColliderInView) {
    ui.setProjection(project);
    // Created first and without a collider, so a search that stopped at the first matching name
    // would find no rectangle.
    Object* bare = world().createObject("LevelPoint_3");
    bare->node().setPosition({-3, 0, 5});
    Object* point = world().createObject("LevelPoint_3");
    point->node().setPosition({1, 1, 5});
    BoxCollider* zone = point->addComponent<BoxCollider>();
    zone->setSize({2, 2, 2});
    zone->setCenter({0, 1, 0});

    // The first object of that name with a collider answers; the box's
    // nearest corners (z = 4) reach furthest on the screen.
    const auto rect = visibleWorldObjectRect(world(), "LevelPoint_3", ui.projection());
    ASSERT_TRUE(rect);
    // The collider's centre is (1, 2, 5): x runs from 0 to 2 and y from 1 to 3, which project to
    // 540..740 and 860..660.
    expectRect(*rect, {540, 660}, {740, 860});
    EXPECT_EQ(rect->center(), glm::vec2(640, 760));
    EXPECT_FALSE(visibleWorldObjectRect(world(), "LevelPoint_3", {})) << "no projection, nothing in view";
    EXPECT_FALSE(visibleWidgetRect(world(), "LevelPoint_3", ui.projection())) << "not an interface object";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"collider off", [&] { zone->setEnabled(false); }},
        {"object hidden", [&] { point->setActive(false); }},
        {"centre off the window",
         [&] {
             // x = 7 projects to 1240, beyond the window's width of 1080.
             point->node().setPosition({7, 1, 5});
         }},
        {"behind the camera",
         [&] {
             point->node().setPosition({1, 1, -3});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_FALSE(visibleWorldObjectRect(world(), "LevelPoint_3", ui.projection()));
        // All three properties are put back whatever the case changed, so the next case starts
        // from a visible object, and the check below proves that the change alone had hidden it.
        zone->setEnabled(true);
        point->setActive(true);
        point->node().setPosition({1, 1, 5});
        EXPECT_TRUE(visibleWorldObjectRect(world(), "LevelPoint_3", ui.projection()));
    }
}
