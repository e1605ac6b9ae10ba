// A renderer that draws only the frames that write a screenshot, as headless
// runs use it, the cameras' count of frames drawn, and pictures that borrow
// the renderer's depth buffer.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include "OffscreenScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

using namespace tv;

namespace {

struct OffscreenRenderDrawnFrames : tvtest::OffscreenScene {
    Object* box = nullptr;
    std::vector<std::shared_ptr<RenderTarget>> pictureTargets;

    void SetUp() override {
        OffscreenScene::SetUp();
        if (!staged())
            return;
        box = engine.world()->createObject("Box");
        box->addComponent<MeshRenderer>(MeshBuilder().box({2, 2, 2}).buildShared(),
                                        Material::make({1, 0, 0, 1}));
    }
};

} // namespace

TEST_F(OffscreenRenderDrawnFrames, OnlyScreenshotFramesAreDrawnAndTheyShowTheLatestWorld) {
    engine.runFrame(0.02);
    EXPECT_EQ(camera->framesDrawn(), 1) << "every frame is drawn unless told otherwise";

    renderer->setScreenshotFramesOnly(true);
    EXPECT_FALSE(renderer->willDraw());
    for (int i = 0; i < 5; ++i)
        engine.runFrame(0.02);
    EXPECT_EQ(camera->framesDrawn(), 1);

    // Moved out of sight while no frame was drawn: the screenshot frame shows it gone.
    box->node().setPosition({100, 0, 0});
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "tarvello-drawn-frames.png";
    renderer->requestScreenshot(shot.string());
    EXPECT_TRUE(renderer->willDraw());
    engine.runFrame(0.02);
    EXPECT_EQ(camera->framesDrawn(), 2);
    EXPECT_TRUE(renderer->screenshotError().empty()) << renderer->screenshotError();
    EXPECT_TRUE(std::filesystem::exists(shot));
    const glm::u8vec4 centre = renderer->readPixel({80, 60});
    EXPECT_FALSE(centre.r > 120 && centre.g < 60) << "the box is gone from the picture";
    EXPECT_FALSE(renderer->willDraw());
    std::filesystem::remove(shot);
}

// Two pictures share one lent depth buffer: each keeps its own depth order,
// also for a camera that clears nothing, and shows up on screen side by side.
TEST_F(OffscreenRenderDrawnFrames, PicturesThatBorrowDepthEachKeepTheirOwnDepthOrder) {
    box->setActive(false);
    camera->cullingMask = 0;
    camera->clearColor = {0, 0, 0, 1};
    struct Picture {
        int layer;
        glm::vec4 nearColor, farColor;
        ClearMode clear;
        float distance; // from the camera to the near box
    };
    // The second stands farther back than the first: depth left by the
    // first picture would hide it.
    const Picture pictures[] = {
        {1, {1, 0, 0, 1}, {0, 1, 0, 1}, ClearMode::Color, 5.0f},
        {2, {0, 0, 1, 1}, {1, 1, 0, 1}, ClearMode::Nothing, 8.0f},
    };
    DrawList2D list;
    for (const Picture& p : pictures) {
        auto target = RenderTarget::create({32, 32}, nullptr, RenderTarget::Depth::Borrowed);
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->borrowsDepth());
        const glm::vec3 at{100.0f * p.layer, 0, 0};
        for (const auto& [color, z, size] : {std::tuple{p.farColor, 3.0f, 4.0f}, {p.nearColor, 0.0f, 1.0f}}) {
            Object* o = engine.world()->createObject("Box");
            o->setLayer(p.layer);
            o->node().setPosition(at + glm::vec3(0, 0, z));
            o->addComponent<MeshRenderer>(MeshBuilder().box(glm::vec3(size)).buildShared(),
                                          Material::make(color));
        }
        Object* eye = engine.world()->createObject("Eye");
        eye->node().setPosition(at + glm::vec3(0, 0, -p.distance));
        auto* c = eye->addComponent<Camera>();
        c->cullingMask = 1u << p.layer;
        c->clearMode = p.clear;
        c->targetTexture = target;
        DrawItem2D item;
        item.kind = DrawItem2D::Kind::Texture;
        item.texture = target->texture();
        item.min = {80.0f * static_cast<float>(p.layer - 1), 0};
        item.max = item.min + glm::vec2(80, 120);
        list.add(item);
        pictureTargets.push_back(target);
    }
    renderer->setOverlay(&list);
    // The far box is drawn after the near one in no particular order: depth decides.
    for (int frame = 0; frame < 2; ++frame) {
        engine.runFrame(0.02);
        const glm::u8vec4 first = renderer->readPixel({40, 60}), second = renderer->readPixel({120, 60});
        EXPECT_TRUE(first.r > 150 && first.g < 60 && first.b < 60) << "first picture, near red box";
        EXPECT_TRUE(second.b > 150 && second.r < 60 && second.g < 60) << "second picture, near blue box";
    }
}

// A picture's camera that draws only while the interface shows the picture.
TEST_F(OffscreenRenderDrawnFrames, PictureCamerasThatWaitForTheirPictureDrawOnlyWhenItIsShown) {
    auto target = RenderTarget::create({32, 32}, nullptr, RenderTarget::Depth::Borrowed);
    ASSERT_TRUE(target);
    Object* eye = engine.world()->createObject("Eye");
    eye->node().setPosition({0, 0, -5});
    auto* picture = eye->addComponent<Camera>();
    picture->targetTexture = target;
    picture->onlyWhenShown = true;
    DrawList2D list;
    renderer->setOverlay(&list);
    for (int i = 0; i < 3; ++i)
        engine.runFrame(0.02);
    EXPECT_EQ(picture->framesDrawn(), 0) << "nothing shows its picture";
    EXPECT_EQ(camera->framesDrawn(), 3) << "the screen's camera draws as ever";

    DrawItem2D item;
    item.kind = DrawItem2D::Kind::Texture;
    item.texture = target->texture();
    item.min = {0, 0};
    item.max = {80, 60};
    list.add(item);
    engine.runFrame(0.02);
    EXPECT_EQ(picture->framesDrawn(), 1);
    const glm::u8vec4 shown = renderer->readPixel({40, 30});
    EXPECT_TRUE(shown.r > 150 && shown.g < 60)
        << "the box, drawn into the picture in the frame that shows it";
    picture->onlyWhenShown = false;
    list.clear();
    engine.runFrame(0.02);
    EXPECT_EQ(picture->framesDrawn(), 2) << "without the flag it draws every frame";
}
