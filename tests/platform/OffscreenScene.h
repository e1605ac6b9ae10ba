#pragma once
// The offscreen rendering tests' stage: a hidden GL context, a renderer
// drawing a 160×120 frame of its own, and a world with a camera five units
// back looking at the origin. Without a GL context here the test is skipped;
// fixtures that add to the stage call SetUp first and stop when it did not.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tvtest {

struct OffscreenScene : ::testing::Test {
    static constexpr glm::ivec2 kFrame{160, 120};

    std::unique_ptr<tv::SdlWindow> window;
    std::unique_ptr<tv::Renderer> renderer;
    tv::Engine engine;
    tv::Camera* camera = nullptr;

    void SetUp() override {
        std::string error;
        window = tv::SdlWindow::open({{64, 64}, "test", true, false}, &error);
        if (!window)
            GTEST_SKIP() << "no GL context: " << error;
        renderer = tv::Renderer::create(kFrame, &error);
        ASSERT_TRUE(renderer) << error;
        engine.registerWorld(0, [](tv::World&) {});
        engine.loadWorldNow(0);
        engine.addModule(renderer.get());
        tv::Object* cam = engine.world()->createObject("Camera");
        cam->node().setPosition({0, 0, -5});
        camera = cam->addComponent<tv::Camera>();
    }
    // False when SetUp skipped the test or failed.
    bool staged() const { return !IsSkipped() && !HasFatalFailure(); }
};

} // namespace tvtest
