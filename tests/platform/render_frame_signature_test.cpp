// A frame's signature changes with anything that changes what it shows, and
// stays the same while nothing does; live particles and skid marks make a
// frame that moves by itself.

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// The scene is one camera, one red box and one text label, and the tests change it a piece at a
// time. The constructor registers world 0 with an empty setup function and loads it at once, so
// engine.world() can be dereferenced from there on and the test bodies need no null check.
struct FrameSignatureTest : ::testing::Test {
    Engine engine;
    Object* camera = nullptr;
    Object* car = nullptr;
    MeshRenderer* carRenderer = nullptr;
    DrawList2D overlay;

    FrameSignatureTest() {
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
        World& world = *engine.world();
        camera = world.createObject("Camera");
        camera->addComponent<Camera>();
        car = world.createObject("Car");
        carRenderer = car->addComponent<MeshRenderer>(MeshBuilder().box({1, 1, 2}).buildShared(),
                                                      Material::make(glm::vec4(1, 0, 0, 1)));
        DrawItem2D label;
        label.kind = DrawItem2D::Kind::Text;
        label.text = "LEVEL 1";
        label.max = {100, 40};
        overlay.add(label);
    }
    // Reads the scene and overlay as they stand, without running a frame, so an edit shows in the
    // very next call. The optional moving receives whether the frame would change with no edit at
    // all.
    uint64_t signature(bool* moving = nullptr) {
        return FrameSignature::of(engine.world()->findSystem<RenderScene>(), &overlay, {540, 960}, moving);
    }
};

TEST_F(FrameSignatureTest, ChangesWithWhatTheFrameShowsAndOnlyThen) {
    // Starts true so that the check below proves the call wrote false.
    bool moving = true;
    const uint64_t still = signature(&moving);
    EXPECT_FALSE(moving);
    EXPECT_EQ(signature(), still);

    struct Change {
        std::string name;
        std::function<void()> apply, undo;
    };
    // The last two entries have an empty undo, so what they change stays changed for the rest of
    // the loop.
    const std::vector<Change> changes = {
        {"a mesh moves",
         [&] {
             car->node().setPosition({0, 0, 0.001f});
         },
         [&] {
             car->node().setPosition({0, 0, 0});
         }},
        {"the camera turns",
         [&] {
             camera->node().setEulerAngles({0, 1, 0});
         },
         [&] {
             camera->node().setEulerAngles({0, 0, 0});
         }},
        {"a paint changes", [&] { carRenderer->sharedMaterial()->color.g = 0.5f; },
         [&] { carRenderer->sharedMaterial()->color.g = 0.0f; }},
        {"a mesh is hidden", [&] { carRenderer->visible = false; }, [&] { carRenderer->visible = true; }},
        {"the mesh's colours change",
         [&] { carRenderer->mesh->setColors(std::vector<glm::vec4>(1, glm::vec4(0.5f))); }, [] {}},
        {"a label's text changes", [&] { overlay.clear(); }, [] {}},
    };
    uint64_t before = still;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        const uint64_t changed = signature();
        EXPECT_NE(changed, before);
        c.undo();
        // The baseline is taken again instead of going back to still. After the mesh colours,
        // which are not put back, a comparison with still would differ whatever the next entry
        // did.
        before = signature();
    }
}

TEST_F(FrameSignatureTest, LiveParticlesMoveByThemselves) {
    Object* smoke = engine.world()->createObject("Smoke");
    auto* particles = smoke->addComponent<ParticleSystem>();
    bool moving = true;
    signature(&moving);
    EXPECT_FALSE(moving) << "no particle yet";
    // Emitting alone makes the particles live; no frame has to run before the signature reports
    // them.
    particles->emit(3);
    signature(&moving);
    EXPECT_TRUE(moving);
}

} // namespace
} // namespace tv
