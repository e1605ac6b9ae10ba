// What the renderer asks the GL to hold: pictures take their pixels only
// from the first frame that draws them, meshes only once they come into
// view, and its count follows them.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include "OffscreenScene.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

// Four bytes a pixel for each of the two, 153600 bytes in all.
constexpr size_t kFrameBytes = 160 * 120 * 4 * 2; // colour and depth

struct OffscreenRenderMemory : tvtest::OffscreenScene {
    std::shared_ptr<Mesh> boxMesh;

    // The box is added only when the base fixture got its context and world. boxMesh is kept aside
    // so that tests can compare the mesh's own sizes with what the renderer counts.
    void SetUp() override {
        OffscreenScene::SetUp();
        if (!staged())
            return;
        boxMesh = MeshBuilder().box({2, 2, 2}).buildShared();
        engine.world()->createObject("Box")->addComponent<MeshRenderer>(boxMesh,
                                                                        Material::make({1, 0, 0, 1}));
    }
    // A camera drawing into a new target, drawn only while its picture shows.
    std::shared_ptr<RenderTarget> picture(glm::ivec2 size, RenderTarget::Depth depth) {
        // The target exists from here on, but its bytes() stays 0 until a frame draws into it.
        auto target = RenderTarget::create(size, nullptr, depth);
        Object* eye = engine.world()->createObject("Eye");
        eye->node().setPosition({0, 0, -5});
        auto* eyeCamera = eye->addComponent<Camera>();
        eyeCamera->targetTexture = target;
        // Ties the camera to the overlay: while no item there shows the target's texture, the
        // camera is passed over and the target takes no memory.
        eyeCamera->onlyWhenShown = true;
        return target;
    }
    // Puts the picture at the frame's top left, 40 by 30 pixels, so its middle is read at {20,
    // 15}.
    static DrawItem2D shown(const RenderTarget& target) {
        DrawItem2D item;
        item.kind = DrawItem2D::Kind::Texture;
        item.texture = target.texture();
        item.min = {0, 0};
        item.max = {40, 30};
        return item;
    }
};

} // namespace

TEST_F(OffscreenRenderMemory, PicturesTakeTheirPixelsFromTheFirstFrameThatDrawsThem) {
    EXPECT_EQ(renderer->gpuMemory().renderTargets, kFrameBytes) << "the own frame, made at once";
    EXPECT_GT(renderer->gpuMemory().textures, 0u) << "the interface's atlases";
    auto borrowing = picture({32, 32}, RenderTarget::Depth::Borrowed);
    auto owning = picture({16, 8}, RenderTarget::Depth::Own);
    ASSERT_TRUE(borrowing && owning);
    DrawList2D list;
    renderer->setOverlay(&list);
    engine.runFrame(0.02);
    // A second frame, so that an allocation merely put off by one frame would be caught as well.
    engine.runFrame(0.02);
    EXPECT_EQ(borrowing->bytes(), 0u);
    EXPECT_EQ(owning->bytes(), 0u);
    EXPECT_EQ(renderer->gpuMemory().renderTargets, kFrameBytes) << "pictures nobody has seen cost nothing";

    list.add(shown(*borrowing));
    engine.runFrame(0.02);
    EXPECT_EQ(borrowing->bytes(), 32u * 32 * 4) << "its colour; the depth is lent";
    EXPECT_EQ(owning->bytes(), 0u);
    // The target counts 4096 bytes for itself, while the renderer counts 8192 more, because the
    // borrowed depth belongs to the renderer.
    EXPECT_EQ(renderer->gpuMemory().renderTargets, kFrameBytes + 2 * 32 * 32 * 4) << "with the lent depth";
    // The camera has to draw before the overlay in the same frame; otherwise the picture would
    // first appear empty.
    const glm::u8vec4 seen = renderer->readPixel({20, 15});
    EXPECT_TRUE(seen.r > 150 && seen.g < 60) << "the box, in the picture's first frame";

    list.add(shown(*owning));
    engine.runFrame(0.02);
    EXPECT_EQ(owning->bytes(), 16u * 8 * 4 * 2) << "colour and its own depth";

    // A picture that goes is no longer counted; the lent depth stays for the next.
    for (Object* o : engine.world()->activeObjects())
        if (auto* c = o->getComponent<Camera>(); c && c->targetTexture == borrowing)
            c->targetTexture.reset();
    list.clear();
    // The camera's share was dropped in the loop above and the item in the list is gone, so
    // letting go of this pointer ends the target. No frame runs before the count is checked.
    borrowing.reset();
    // What remains is the frame, 4096 bytes of lent depth and 1024 bytes for the 16 by 8 picture
    // with its own depth.
    EXPECT_EQ(renderer->gpuMemory().renderTargets, kFrameBytes + 32 * 32 * 4 + 16 * 8 * 4 * 2);
}

TEST_F(OffscreenRenderMemory, MeshBuffersAndTheScreenshotRowsAreCounted) {
    EXPECT_EQ(renderer->gpuMemory().buffers, 0u) << "nothing drawn yet";
    test::ScratchDir dir;
    renderer->requestScreenshot((dir.path() / "shot.png").string());
    engine.runFrame(0.02);
    ASSERT_TRUE(renderer->screenshotError().empty()) << renderer->screenshotError();
    const GpuMemory m = renderer->gpuMemory();
    // At least, not exactly: the drawn copy's own data is counted in the buffers too.
    EXPECT_GE(m.buffers,
              boxMesh->vertices().size() * sizeof(Vertex) + boxMesh->indices().size() * sizeof(uint32_t));
    // Each row takes 641 bytes, which makes 76920 for 120 rows.
    EXPECT_EQ(m.readback, (160u * 4 + 1) * 120) << "one filter byte and the pixels per row";
}

// Layouts that make pictures fall back to icons when no GL runs (headless
// runs without pictures); a target made there would lay out its car for nothing.
TEST(RenderTargetWithoutContext, IsNotMade) {
    // An earlier test in the same process may have left a context current, and then create would
    // rightly succeed.
    if (glGetString(GL_VERSION))
        GTEST_SKIP() << "a GL context is current";
    std::string error;
    EXPECT_EQ(RenderTarget::create({64, 64}, &error), nullptr);
    EXPECT_NE(error.find("no GL context"), std::string::npos) << error;
}

TEST_F(OffscreenRenderMemory, MeshesOutOfSightAreNeitherSentNorKept) {
    auto farMesh = MeshBuilder().box({1, 1, 1}).buildShared();
    Object* far = engine.world()->createObject("Far");
    // Sixty units to the side of a camera a few units away is far outside the view.
    far->node().setPosition({60, 0, 0});
    far->addComponent<MeshRenderer>(farMesh, Material::make({0, 1, 0, 1}));
    engine.runFrame(0.02);
    // Six faces of two triangles with three corners each, none of them shared, make 36 vertices
    // and as many indices.
    const size_t boxBytes = 36 * sizeof(Vertex) + 36 * sizeof(uint32_t);
    // Each drawn copy streams its placement, normal matrix, paint and lighting switch.
    const size_t instanceBytes = 30 * sizeof(float);
    EXPECT_EQ(renderer->gpuMemory().buffers, boxBytes + instanceBytes) << "the box in view only";
    EXPECT_FALSE(farMesh->built()) << "measured to be left out, then let go";
    EXPECT_FALSE(boxMesh->built()) << "the GPU holds the box's vertices, the mesh need not";
    EXPECT_EQ(boxMesh->indexCount(), 36u);

    // At 1.5 the small box spans 1 to 2 on x, right beside the red one that ends at 1, so both are
    // in view and neither hides the other.
    far->node().setPosition({1.5f, 0, 0});
    engine.runFrame(0.02);
    EXPECT_EQ(renderer->gpuMemory().buffers, 2 * boxBytes + 2 * instanceBytes) << "in view, it is sent";
    const glm::u8vec4 seen = renderer->readPixel({kFrame.x / 2 + 30, kFrame.y / 2});
    EXPECT_TRUE(seen.g > 150 && seen.r < 60) << "and drawn";
    // Reading the vertices runs the recipe again, although the geometry was released after the
    // upload.
    EXPECT_EQ(farMesh->vertices().size(), 36u) << "read again, the geometry is made again";
}
