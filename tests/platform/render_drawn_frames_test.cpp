// A renderer that draws only the frames that write a screenshot, as headless
// runs use it, and the cameras' count of frames drawn.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tv;

namespace {

struct OffscreenRenderDrawnFrames : ::testing::Test {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    Engine engine;
    Camera* camera = nullptr;
    Object* box = nullptr;

    void SetUp() override {
        std::string error;
        window = SdlWindow::open({{64, 64}, "test", true, false}, &error);
        if (!window)
            GTEST_SKIP() << "no GL context: " << error;
        renderer = Renderer::create({160, 120}, &error);
        ASSERT_TRUE(renderer) << error;
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
        engine.addModule(renderer.get());
        Object* cam = engine.world()->createObject("Camera");
        cam->node().setPosition({0, 0, -5});
        camera = cam->addComponent<Camera>();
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
