/*
 * Draws small scenes into a 160 by 120 frame and checks single pixels read back from it, along
 * with the renderer's own counts. A test places objects in the world, sets an overlay or a limit
 * if it needs one, runs one frame and then reads pixels, so an edit becomes visible only after the
 * next runFrame. Pixel rows count downwards while world y points up. The overlay is handed over by
 * pointer, so its list has to live as long as frames are run with it.
 */
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include "OffscreenScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace tv;

namespace {

// Renders through SDL's offscreen driver; skipped where no GLES 3 context
// can be made at all.
struct OffscreenRender : tvtest::OffscreenScene {
    // The base fixture may leave the scene unstaged when there is no context, and a skip there
    // returns only from its own SetUp. The camera is therefore touched only after staged() says it
    // exists.
    void SetUp() override {
        OffscreenScene::SetUp();
        if (staged())
            camera->clearColor = {0.1f, 0.2f, 0.9f, 1.0f};
    }
    // Adds a cube two units wide to the world. At the default position it covers the middle of the
    // frame, so {80, 60} lands on it and the frame's corners do not.
    Object* box(const glm::vec4& color, glm::vec3 position = {0, 0, 0}) {
        Object* o = engine.world()->createObject("Box");
        o->node().setPosition(position);
        o->addComponent<MeshRenderer>(MeshBuilder().box({2, 2, 2}).buildShared(), Material::make(color));
        return o;
    }
    // Wide bounds, because lighting darkens the paint by an amount the tests do not fix.
    static bool reddish(glm::u8vec4 p) { return p.r > 120 && p.g < 60 && p.b < 60; }
    // The clear colour is not lit, so it can be checked closely: 0.1, 0.2 and 0.9 times 255 give
    // 25.5, 51 and 229.5. The margin of 2 takes in rounding either way.
    static bool clearColour(glm::u8vec4 p) {
        return std::abs(p.r - 26) <= 2 && std::abs(p.g - 51) <= 2 && std::abs(p.b - 230) <= 2;
    }
};

TEST_F(OffscreenRender, RedBoxInFrontOfTheCamera) {
    box({1, 0, 0, 1});
    engine.runFrame(0.02);
    EXPECT_EQ(renderer->frameSize(), glm::ivec2(160, 120));
    EXPECT_TRUE(reddish(renderer->readPixel({80, 60})));
    EXPECT_TRUE(clearColour(renderer->readPixel({2, 2})));
    // Two pixels in from opposite corners, so a picture that is shifted or does not fill the frame
    // is noticed too.
    EXPECT_TRUE(clearColour(renderer->readPixel({157, 117})));
}

TEST_F(OffscreenRender, CullingMaskHiddenFlagAndSharedMaterialRepaint) {
    Object* b = box({1, 0, 0, 1});
    auto* mr = b->getComponent<MeshRenderer>();
    // Two separate ways of leaving an object out are tried in turn: first its own flag, then the
    // camera's mask with the flag back on. Either one must be enough.
    mr->visible = false;
    engine.runFrame(0.02);
    EXPECT_TRUE(clearColour(renderer->readPixel({80, 60})));
    mr->visible = true;
    b->setLayer(5);
    // Bit 5 stands for layer 5. Clearing just that bit hides the box moved to that layer and
    // leaves the other layers visible.
    camera->cullingMask = ~(1u << 5);
    engine.runFrame(0.02);
    EXPECT_TRUE(clearColour(renderer->readPixel({80, 60})));
    camera->cullingMask = ~0u;
    // The colour is written to the material in place and the renderer is told nothing, so the next
    // frame must read it afresh.
    mr->sharedMaterial()->color = {0, 1, 0, 1};
    engine.runFrame(0.02);
    const glm::u8vec4 p = renderer->readPixel({80, 60});
    EXPECT_GT(p.g, 120);
    EXPECT_LT(p.r, 60);
}

TEST_F(OffscreenRender, CopiesOfAMeshGoInOneDrawEachWithItsPlaceAndPaint) {
    // One mesh shared by three objects is what allows a single draw; three meshes of equal shape
    // would not test this. The materials differ on purpose, so paint has to travel with each copy.
    const auto mesh = MeshBuilder().box({1, 1, 1}).buildShared();
    const glm::vec4 paints[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        Object* o = engine.world()->createObject("Copy");
        // The centres fall at -1.6, 0 and 1.6. With boxes one unit wide, that leaves gaps of 0.6
        // between them.
        o->node().setPosition({static_cast<float>(i - 1) * 1.6f, 0, 0});
        o->addComponent<MeshRenderer>(mesh, Material::make(paints[i]));
    }
    engine.runFrame(0.02);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().triangles, 3 * 12);
    const int step = 26; // 1.6 units at five units' distance, in pixels
    const glm::u8vec4 left = renderer->readPixel({80 - step, 60}), mid = renderer->readPixel({80, 60}),
                      right = renderer->readPixel({80 + step, 60});
    // A different colour at each place shows that position and paint stay paired; a mix-up between
    // copies would still give the right draw count.
    EXPECT_TRUE(left.r > 120 && left.g < 60 && left.b < 60);
    EXPECT_TRUE(mid.g > 120 && mid.r < 60 && mid.b < 60);
    EXPECT_TRUE(right.b > 120 && right.r < 60 && right.g < 60);

    // A mirrored copy winds the other way: a draw of its own, its faces still outward.
    Object* mirrored = engine.world()->createObject("Mirrored");
    mirrored->node().setPosition({0, 1.4f, 0});
    // A negative scale on one axis turns the triangles' winding round, so drawing this copy with
    // the others would cull the wrong faces.
    mirrored->node().setLocalScale({-1, 1, 1});
    mirrored->addComponent<MeshRenderer>(mesh, Material::make({1, 1, 0, 1}));
    engine.runFrame(0.02);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    // With 26 pixels for 1.6 units, 1.4 units up are about 23 pixels, and up means a smaller row:
    // 60 - 23.
    const glm::u8vec4 top = renderer->readPixel({80, 60 - 23});
    EXPECT_TRUE(top.r > 120 && top.g > 120 && top.b < 60);
}

TEST_F(OffscreenRender, SecondCameraBlendsATransparentPlaneOverTheView) {
    box({1, 0, 0, 1});
    Object* fogCam = engine.world()->createObject("FogCamera");
    fogCam->node().setPosition({0, 0, -5});
    auto* fc = fogCam->addComponent<Camera>();
    // The higher depth draws this camera after the main one, and clearing depth only keeps the
    // colours already there for the fog to blend with.
    fc->depth = 1;
    fc->clearMode = ClearMode::DepthOnly;
    // The two masks are opposites, so the plane on layer 8 is drawn by the fog camera alone and
    // the box by the main camera alone. Without the second mask the fog would darken the view
    // twice.
    fc->cullingMask = 1u << 8;
    camera->cullingMask = ~(1u << 8);
    auto fogMaterial = Material::make({1, 1, 1, 1});
    // Unlit keeps the plane's black exactly as given, and double-sided makes it visible whichever
    // way the rotation turns its face.
    fogMaterial->transparent = fogMaterial->unlit = fogMaterial->doubleSided = true;
    auto plane = MeshBuilder().color(glm::vec4(0, 0, 0, 0.5f)).plane({20, 20}).buildShared();
    Object* fog = engine.world()->createObject("Fog");
    fog->setLayer(8);
    fog->node().setPosition({0, 0, -3});
    // The builder lays a plane flat, facing up; a quarter turn about x stands it upright across
    // the view. At two units from the camera, its 20 by 20 units reach past all the frame's edges.
    fog->node().setEulerAngles({270, 0, 0});
    fog->addComponent<MeshRenderer>(plane, fogMaterial);
    engine.runFrame(0.02);
    // Half-black over red and over the clear colour.
    const glm::u8vec4 centre = renderer->readPixel({80, 60}), corner = renderer->readPixel({2, 2});
    EXPECT_GT(centre.r, 60);
    EXPECT_LT(centre.r, 140);
    // Half of the clear colour's blue: 0.9 * 0.5 * 255 is about 115.
    EXPECT_NEAR(corner.b, 115, 6);

    // The fog's way of editing its plane: new colours and fewer triangles,
    // uploaded after the plane has been drawn once.
    const std::vector<uint32_t>& all = plane->indices();
    // A copy, since all refers to the mesh's own index list, which setIndices replaces. The plane
    // has 6 indices, so the second half is one whole triangle.
    const std::vector<uint32_t> kept(all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
    plane->setColors(std::vector<glm::vec4>(plane->vertices().size(), glm::vec4(0, 0, 0, 1)));
    plane->setIndices(kept);
    engine.runFrame(0.02);
    const glm::u8vec4 dark = renderer->readPixel({157, 117}), open = renderer->readPixel({2, 2});
    EXPECT_LT(int(dark.r) + dark.g + dark.b, 10) << "the kept triangle, black";
    EXPECT_TRUE(clearColour(open)) << "the dropped triangle";
    EXPECT_EQ(plane->indexCount(), kept.size());
}

TEST_F(OffscreenRender, RenderTargetTextureShowsInTheOverlayAndScreenshotIsWritten) {
    box({1, 0, 0, 1});
    std::string error;
    auto target = RenderTarget::create({32, 32}, &error);
    ASSERT_TRUE(target) << error;
    // From here on the main camera fills the texture and not the frame, so the frame needs a
    // camera of its own. That one has an empty mask and only clears to black.
    camera->targetTexture = target;
    Object* screenCam = engine.world()->createObject("ScreenCamera");
    auto* sc = screenCam->addComponent<Camera>();
    sc->clearColor = {0, 0, 0, 1};
    sc->cullingMask = 0;
    DrawList2D list;
    DrawItem2D picture;
    picture.kind = DrawItem2D::Kind::Texture;
    picture.texture = target->texture();
    picture.min = {0, 0};
    // The square target is stretched to 80 by 60 pixels, which puts the middle of the box at {40,
    // 30}.
    picture.max = {80, 60};
    list.add(picture);
    DrawItem2D rect;
    rect.min = {100, 80};
    rect.max = {150, 110};
    rect.color = {1, 1, 0, 1};
    rect.cornerRadius = 8;
    list.add(rect);
    renderer->setOverlay(&list);
    const auto path = std::filesystem::temp_directory_path() / "tarvello_render_test.png";
    // A file left by an earlier run would satisfy the size check below, so it goes first.
    std::filesystem::remove(path);
    // Only a request: the frame that follows does the writing, and pending and error state mean
    // something after it.
    renderer->requestScreenshot(path.string());
    engine.runFrame(0.02);
    EXPECT_TRUE(reddish(renderer->readPixel({40, 30}))) << "the target camera's box";
    EXPECT_TRUE(clearColour(renderer->readPixel({2, 2}))) << "the target camera's clear colour";
    EXPECT_EQ(renderer->readPixel({120, 40}), glm::u8vec4(0, 0, 0, 255)) << "the screen camera";
    const glm::u8vec4 yellow = renderer->readPixel({125, 95});
    EXPECT_GT(yellow.r, 240);
    EXPECT_GT(yellow.g, 240);
    // The corner's circle is centred on {108, 88}. The middle of this pixel is about 9.2 away from
    // it, outside the radius of 8, so the black behind must show.
    EXPECT_EQ(renderer->readPixel({101, 81}), glm::u8vec4(0, 0, 0, 255)) << "rounded corner stays clear";
    EXPECT_FALSE(renderer->screenshotPending());
    EXPECT_TRUE(renderer->screenshotError().empty());
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
    // A path that cannot be written must end in an error text, not stop the frame.
    renderer->requestScreenshot("/nonexistent-dir/x.png");
    engine.runFrame(0.02);
    EXPECT_FALSE(renderer->screenshotError().empty());
}

// A panel over the whole frame, opaque, hides the scene and the items under
// it: none of them is drawn. Anything less than that draws them as usual.
TEST_F(OffscreenRender, AnOpaquePanelOverTheWholeFrameHidesWhatLiesUnderIt) {
    box({1, 0, 0, 1});
    DrawList2D list;
    DrawItem2D under;
    under.min = {10, 10};
    under.max = {50, 50};
    under.color = {0, 1, 0, 1};
    list.add(under);
    DrawItem2D panel;
    panel.min = {-8, -8};
    panel.max = {168, 128};
    // The panel reaches 8 pixels past the frame on each side, as much as its corner radius. The
    // rounding then lies wholly outside, and the part within the frame is solid.
    panel.cornerRadius = 8.0f;
    panel.color = {0.2f, 0.2f, 0.2f, 1.0f};
    list.add(panel);
    DrawItem2D label = under;
    label.color = {1, 1, 0, 1};
    list.add(label);
    renderer->setOverlay(&list);
    engine.runFrame(0.02);
    // The scene's cameras are not run at all, which is the saving being tested; the pixels alone
    // could not show it.
    EXPECT_EQ(renderer->stats().cameras, 0);
    EXPECT_EQ(renderer->stats().drawCalls, 1) << "the panel and the label on it";
    EXPECT_EQ(renderer->readPixel({80, 60}), glm::u8vec4(51, 51, 51, 255));
    EXPECT_EQ(renderer->readPixel({30, 30}), glm::u8vec4(255, 255, 0, 255));

    struct Case {
        const char* name;
        glm::vec2 min, max;
        float alpha, cornerRadius;
        glm::ivec2 probe; // a pixel where the scene shows
    };
    // Each entry breaks one condition for hiding the scene: full opacity, full cover, or square
    // corners inside the frame. For the rounded one, pixel {0, 0} lies about 10.6 from the
    // corner's centre at {8, 8}, beyond the radius of 8.
    const Case shows[] = {
        {"see-through", {0, 0}, {160, 120}, 0.5f, 0.0f, {80, 60}},
        {"a pixel short", {1, 0}, {160, 120}, 1.0f, 0.0f, {0, 60}},
        {"rounded corners in the frame", {0, 0}, {160, 120}, 1.0f, 8.0f, {0, 0}},
    };
    for (const Case& c : shows) {
        SCOPED_TRACE(c.name);
        DrawList2D open;
        DrawItem2D p = panel;
        p.min = c.min;
        p.max = c.max;
        p.color.a = c.alpha;
        p.cornerRadius = c.cornerRadius;
        open.add(p);
        renderer->setOverlay(&open);
        engine.runFrame(0.02);
        EXPECT_EQ(renderer->stats().cameras, 1);
        const glm::u8vec4 seen = renderer->readPixel(c.probe);
        // The half-transparent grey alone adds about 25 to red, so a value over 100 has to come
        // from the box behind it.
        EXPECT_TRUE(c.alpha < 1.0f ? seen.r > 100 : clearColour(seen));
    }
    // The last list went out of scope with the loop, and the renderer must not keep pointing at
    // it.
    renderer->setOverlay(nullptr);
}

} // namespace

namespace {

// Over the pixel limit the scene is drawn at half the frame's width and
// height and stretched onto the frame; the interface is drawn at the frame's
// own size.
TEST_F(OffscreenRender, ASceneOverThePixelLimitIsDrawnSmallerUnderASharpInterface) {
    box({1, 0, 0, 1});
    DrawList2D overlay;
    DrawItem2D white;
    white.min = {40, 30};
    white.max = {41, 31}; // one pixel
    overlay.add(white);
    renderer->setOverlay(&overlay);
    // A quarter of the frame's pixels, 4800, which is exactly 80 by 60: halving both sides once is
    // enough.
    renderer->setScenePixelLimit(160 * 120 / 4);
    engine.runFrame(0.02);
    EXPECT_EQ(renderer->sceneSize(), glm::ivec2(80, 60));
    EXPECT_EQ(renderer->frameSize(), glm::ivec2(160, 120));
    EXPECT_TRUE(reddish(renderer->readPixel({80, 60})));
    EXPECT_TRUE(clearColour(renderer->readPixel({2, 2})));
    EXPECT_TRUE(clearColour(renderer->readPixel({157, 117})));
    EXPECT_EQ(renderer->readPixel({40, 30}), glm::u8vec4(255, 255, 255, 255));
    // Drawn at half size and stretched, the white pixel would cover two by two and reach this
    // neighbour.
    EXPECT_TRUE(clearColour(renderer->readPixel({41, 30}))) << "the interface's pixel is not stretched";

    renderer->setScenePixelLimit(160 * 120);
    engine.runFrame(0.02);
    EXPECT_EQ(renderer->sceneSize(), glm::ivec2(160, 120)) << "a frame of the limit's size is drawn natively";
    // Zero means no limit, not a scene of no pixels.
    renderer->setScenePixelLimit(0);
    engine.runFrame(0.02);
    EXPECT_EQ(renderer->sceneSize(), glm::ivec2(160, 120));
    renderer->setOverlay(nullptr);
}

} // namespace
