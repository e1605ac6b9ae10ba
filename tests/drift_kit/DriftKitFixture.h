/*
 * Gives drift-kit tests an empty world to which they add ground, a score manager and a car as
 * needed. The constructor plugs in the store and audio service before it loads the world, so
 * components find them from the start. After building the scene, a test presses keys or sets
 * velocities, advances time with steps, frames or seconds, and reads the results from the
 * components, the store or the audio records. The store and the audio service must outlive the
 * engine that points to them.
 */
#pragma once
// A world for the drift kit: a real engine with an in-memory store and a
// recording audio service, the drift panel's widgets, flat ground and a
// free-driving car whose wheels carry skid marks.

#include "drift_kit/DriftManager.h"
#include "drift_kit/SkidMarks.h"
#include "drift_kit/VehicleAudio2017.h"
#include "drift_kit/VehicleController2017.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::test {

// SDL scancodes of the car's keys.
inline constexpr int kKeyUp = 82;
inline constexpr int kKeyDown = 81;
inline constexpr int kKeyRight = 79;
inline constexpr int kKeySpace = 44;

// The pointers are borrowed from the world that holds the objects. A test that loads the world
// again builds a new car for it.
struct DriftCar {
    Object* root = nullptr;
    RigidBody* body = nullptr;
    VehicleController2017* controller = nullptr;
    VehicleAudio2017* audio = nullptr;
    std::vector<WheelCollider*> wheels; // front left, front right, rear left, rear right
    // Same order as wheels, so one index gives a wheel and its marks.
    std::vector<SkidMarks*> skids;
};

class DriftKitFixture : public ::testing::Test {
protected:
    DriftKitFixture() {
        engine.services().prefs = &store;
        engine.services().audio = &audio;
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
    }
    // Shuts down while the store and the audio service still exist, since members are destroyed
    // only after this body.
    ~DriftKitFixture() override { engine.shutdown(); }

    World& world() { return *engine.world(); }
    Object* create(const std::string& name, Object* parent = nullptr) {
        return world().createObject(name, parent ? &parent->node() : nullptr);
    }

    // The manager with every widget of its panel, named after its fields.
    DriftManager* makeManager(DriftMode mode) {
        Object* canvas = create("Canvas");
        Object* o = create("DriftManager");
        auto* m = o->addComponent<DriftManager>();
        m->driftMode = mode;
        m->driftScoreMenu = create("driftScoreMenu", canvas);
        // Hidden at first, so a test can tell that a drift opened it.
        m->driftScoreMenu->setActive(false);
        m->driftScoreText = create("driftScoreText", m->driftScoreMenu)->addComponent<Label>();
        m->driftFactorText = create("driftFactorText", m->driftScoreMenu)->addComponent<Label>();
        m->totalDriftScoreText = create("totalDriftScoreText", canvas)->addComponent<Label>();
        Object* heat = create("healthSlider", canvas);
        m->healthSlider = heat->addComponent<Slider>();
        m->healthSliderImage = create("Fill", heat)->addComponent<Image>();
        m->damageIcon = create("damageIcon", canvas);
        m->delaySliderImage = create("delaySliderImage", canvas)->addComponent<Image>();
        return m;
    }

    Object* ground(const std::string& tag = "Untagged", glm::vec3 at = glm::vec3(0.0f), float size = 400.0f) {
        Object* g = create("Ground");
        g->setTag(tag);
        // The box is 1 m thick and centred half a metre down, so its top face lies exactly at the
        // height of "at".
        g->node().setPosition(at + glm::vec3(0.0f, -0.5f, 0.0f));
        g->addComponent<BoxCollider>()->setSize({size, 1.0f, size});
        return g;
    }

    // A rear-driven car; each wheel has a skid-mark object with a trail on
    // the ground and a smoke emitter.
    DriftCar makeCar(glm::vec3 at = {0.0f, 0.8f, 0.0f}) {
        DriftCar car;
        car.root = create("Car");
        car.root->setTag("Player");
        // At the default height the wheel mounts are at 0.7 m. Suspension and radius reach down
        // 0.65 m, so the car drops about 5 cm before its tyres touch. Tests let it settle first.
        car.root->node().setPosition(at);
        car.root->addComponent<BoxCollider>()->setSize({1.8f, 0.5f, 4.0f});
        car.controller = car.root->addComponent<VehicleController2017>();
        car.audio = car.root->addComponent<VehicleAudio2017>();
        const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        for (int i = 0; i < 4; ++i) {
            Object* w = create(names[i], car.root);
            // Odd indices are on the right and the first two at the front, matching the names
            // above.
            w->node().setLocalPosition({i % 2 ? 0.8f : -0.8f, -0.1f, i < 2 ? 1.3f : -1.3f});
            auto* wheel = w->addComponent<WheelCollider>();
            wheel->setRadius(0.35f);
            wheel->setSuspensionDistance(0.3f);
            car.wheels.push_back(wheel);
            VehicleWheel vw;
            vw.collider = wheel;
            vw.steer = i < 2;
            vw.motor = i >= 2;
            vw.handbrake = i >= 2;
            car.controller->wheels.push_back(vw);

            // A child of the car, not of the wheel: SkidMarks places it from the wheel collider it
            // is given.
            Object* skid = create(std::string(names[i]) + "Skid", car.root);
            auto* marks = skid->addComponent<SkidMarks>();
            marks->CorrespondingCollider = wheel;
            Object* trail = create("Trail", skid);
            // One wheel radius below the skid object, which puts the trail at ground level when
            // that object sits at the wheel's centre.
            trail->node().setLocalPosition({0.0f, -0.35f, 0.0f});
            marks->skidMarkTemplate = trail->addComponent<TrailRenderer>();
            auto* smoke = skid->addComponent<ParticleSystem>();
            // Started once here. SkidMarks then turns the emission on and off.
            smoke->play();
            marks->smoke = smoke;
            car.skids.push_back(marks);
        }
        car.body = car.root->addComponent<RigidBody>();
        car.body->setMass(1200.0f);
        return car;
    }

    // Frames of one physics step each.
    void steps(int count) {
        // A frame as long as the fixed step runs one physics step, so tests can count steps
        // exactly.
        for (int i = 0; i < count; ++i)
            engine.runFrame(Engine::kFixedStep);
    }
    // Frames at 60 per second.
    void frames(int count) {
        // These frames are shorter than a physics step, so some of them pass without one.
        for (int i = 0; i < count; ++i)
            engine.runFrame(1.0 / 60.0);
    }
    // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and runs as 20.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // The key stays down until this is called again with false.
    void key(int scancode, bool down) { engine.input().setKey(scancode, down); }

    // Declared before the engine, so both are destroyed after it.
    MemoryPreferenceStore store;
    AudioService audio;
    Engine engine;
};

} // namespace tv::test
