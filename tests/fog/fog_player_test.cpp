/*
 * Runs the player mover in an engine with one empty world: held keys go in through the engine's
 * input, a frame runs, and the result is read back as a world position or as text items in the UI
 * draw list. The fixture loads the world before it creates objects in it, and hooks the UI system
 * in as an engine module. Frames last 0.125 s, so an expected distance is speed times that step
 * times the frame count.
 */
#include "fog/Player.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/Font.h"
#include "platform/render/FontLookup.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::test {

namespace {

class FogPlayerTest : public ::testing::Test {
protected:
    FogPlayerTest() {
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
        engine.addModule(&ui);
        // Under a turned, scaled parent: the mover works in world axes.
        Object* parent = engine.world()->createObject("Deck");
        // A step taken in the parent's space would come out along another axis and twice as long,
        // so the direction checks would catch it.
        parent->node().setEulerAngles({0, 90, 0});
        parent->node().setLocalScale({2, 2, 2});
        mover = engine.world()->createObject("Player", &parent->node());
        mover->node().setPosition({1, 2, 3});
        player = mover->addComponent<Player>();
    }
    // ui is declared after engine and so is destroyed first; removing it here keeps the engine
    // from holding a pointer to a dead module.
    ~FogPlayerTest() override { engine.removeModule(&ui); }

    std::vector<DrawItem2D> texts() const {
        std::vector<DrawItem2D> out;
        for (const DrawItem2D& item : ui.drawList().items())
            if (item.kind == DrawItem2D::Kind::Text)
                out.push_back(item);
        return out;
    }

    Engine engine;
    UiSystem ui;
    Object* mover = nullptr;
    Player* player = nullptr;
};

TEST_F(FogPlayerTest, KeysMoveInWorldAxesAndAWinsOverDAndSOverW) {
    struct Case {
        std::string name;
        std::vector<int> keys;
        glm::vec3 direction;
    };
    // Opposite keys do not cancel out, and a diagonal is not normalised: D with W moves the full
    // step on both axes.
    const std::vector<Case> cases = {
        {"none", {}, {0, 0, 0}},
        {"A", {Input::kKeyA}, {-1, 0, 0}},
        {"D", {Input::kKeyD}, {1, 0, 0}},
        {"W", {Input::kKeyW}, {0, 0, 1}},
        {"S", {Input::kKeyS}, {0, 0, -1}},
        {"A and D", {Input::kKeyA, Input::kKeyD}, {-1, 0, 0}},
        {"W and S", {Input::kKeyW, Input::kKeyS}, {0, 0, -1}},
        {"D and W", {Input::kKeyD, Input::kKeyW}, {1, 0, 1}},
        {"all four", {Input::kKeyA, Input::kKeyD, Input::kKeyW, Input::kKeyS}, {-1, 0, -1}},
        {"arrows are the camera's", {Input::kKeyLeft, Input::kKeyUp}, {0, 0, 0}},
    };
    // 4 units a second over a 0.125 s frame is the 0.5 unit expected on each moved axis.
    player->movementspeed = 4.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int key : c.keys)
            engine.input().setKey(key, true);
        // The mover is not put back between cases, so each one measures its own displacement.
        const glm::vec3 before = mover->node().position();
        engine.runFrame(0.125);
        const glm::vec3 moved = mover->node().position() - before;
        EXPECT_NEAR(moved.x, c.direction.x * 0.5f, 1e-5f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
        EXPECT_NEAR(moved.z, c.direction.z * 0.5f, 1e-5f);
        for (int key : c.keys)
            engine.input().setKey(key, false);
    }
}

TEST_F(FogPlayerTest, MovesFiveUnitsASecondUnlessConfigured) {
    EXPECT_EQ(player->movementspeed, 5.0f);
    engine.input().setKey(Input::kKeyW, true);
    for (int i = 0; i < 8; ++i)
        engine.runFrame(0.125);
    EXPECT_NEAR(mover->node().position().z, 3.0f + 5.0f, 1e-4f);
}

TEST_F(FogPlayerTest, TwoWhiteHintLabelsAtTheTopLeftEveryFrameItIsActive) {
    engine.runFrame(0.125);
    const std::vector<DrawItem2D> shown = texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "WASD to move player");
    EXPECT_EQ(shown[0].min, glm::vec2(10, 10));
    EXPECT_EQ(shown[0].max, glm::vec2(210, 35));
    EXPECT_EQ(shown[1].text, "Arrow keys to move camera");
    EXPECT_EQ(shown[1].min, glm::vec2(10, 35));
    EXPECT_EQ(shown[1].max, glm::vec2(210, 60));
    for (const DrawItem2D& item : shown) {
        EXPECT_EQ(item.color, glm::vec4(1.0f));
        EXPECT_EQ(item.align, TextAlign::TopLeft);
        // Each hint fits its box on one line.
        if (auto font = Font::load(findFontFile())) {
            // Both boxes are 200 by 25. Where no font loads, this check is skipped.
            const glm::vec2 size = font->measure(item.text, item.fontSize);
            EXPECT_LE(size.x, 200.0f) << item.text;
            EXPECT_LE(size.y, 25.0f) << item.text;
        }
    }
    // The labels last one frame: gone once the mover is.
    mover->setActive(false);
    // The draw list needs another frame to be rebuilt without the labels.
    engine.runFrame(0.125);
    EXPECT_TRUE(texts().empty());
}

} // namespace

} // namespace tv::test
