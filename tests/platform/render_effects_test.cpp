/*
 * Steps particle systems and trails on a live engine, sometimes by hand and sometimes through
 * whole engine frames. The hand-stepped tests use round rates and durations, so the expected
 * counts follow from rate times time and from ages passing the lifetime. The frame tests copy a
 * prefab template and toggle the copy, which shows when playing starts and when the world's
 * RenderScene gains or loses a component. Each test gets a fresh engine and object, so nothing
 * carries over between them.
 */
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

// Both worlds are registered with empty builders, so a test sees only what it adds itself.
// loadWorldNow has to come before createObject, which works on the current world.
struct EffectsFixture : ::testing::Test {
    Engine engine;
    Object* object = nullptr;
    void SetUp() override {
        engine.registerWorld(0, [](World&) {});
        engine.registerWorld(1, [](World&) {});
        engine.loadWorldNow(0);
        object = engine.world()->createObject("Effect");
    }
};

TEST_F(EffectsFixture, ParticlesEmitAtTheRateAndDieAfterTheirLifetime) {
    auto* ps = object->addComponent<ParticleSystem>();
    ps->rate = 10.0f;
    ps->lifetime = 1.0f;
    EXPECT_FALSE(ps->isPlaying());
    ps->simulate(0.5f);
    EXPECT_TRUE(ps->particles().empty()) << "not playing yet";
    ps->play();
    // 0.5 s at 10 per second makes 5. The 0.5 s simulated before play() must leave no backlog, or
    // this would be 10.
    ps->simulate(0.5f);
    EXPECT_EQ(ps->particles().size(), 5u);
    ps->stop();
    ps->simulate(0.5f);
    EXPECT_EQ(ps->particles().size(), 5u) << "stopping lets live particles fade";
    // At least 1.5 s have now passed since emission, more than the longest lifetime of 1.2 s, so
    // none can survive.
    ps->simulate(1.0f);
    EXPECT_TRUE(ps->particles().empty()) << "lifetimes vary by at most 20 %";
}

TEST_F(EffectsFixture, EmissionOffStopsNewParticlesAndClearEmpties) {
    auto* ps = object->addComponent<ParticleSystem>();
    ps->rate = 100.0f;
    ps->lifetime = 10.0f;
    ps->play();
    ps->simulate(0.1f);
    const size_t before = ps->particles().size();
    ASSERT_EQ(before, 10u);
    ps->setEmission(false);
    ps->simulate(0.5f);
    EXPECT_EQ(ps->particles().size(), before);
    EXPECT_TRUE(ps->isPlaying());
    ps->clear();
    EXPECT_TRUE(ps->particles().empty());
    // The 0.5 s spent switched off must not be owed: at 100 per second it would add 50 particles
    // here, while 0.05 s alone gives 5.
    ps->setEmission(true);
    ps->simulate(0.05f);
    EXPECT_EQ(ps->particles().size(), 5u);
}

TEST_F(EffectsFixture, EveryPlayOfABurstEmitsItAtOnceAndNothingAfter) {
    auto* ps = object->addComponent<ParticleSystem>();
    ps->rate = 0.0f;
    ps->burst = 30;
    ps->lifetime = 10.0f;
    ps->play();
    EXPECT_EQ(ps->particles().size(), 30u);
    ps->simulate(1.0f);
    EXPECT_EQ(ps->particles().size(), 30u) << "a burst with no rate makes nothing more";
    ps->play();
    EXPECT_EQ(ps->particles().size(), 60u) << "a replay bursts again over the live ones";
    ps->setEmission(false);
    ps->play();
    EXPECT_EQ(ps->particles().size(), 60u) << "emission off holds the burst back too";
}

TEST_F(EffectsFixture, ParticlesStartAtTheEmitterAndMoveWithVelocityAndGravity) {
    object->node().setPosition({3, 1, 2});
    auto* ps = object->addComponent<ParticleSystem>();
    ps->velocity = {0, 2, 0};
    ps->velocitySpread = 0.0f;
    ps->gravity = {0, -2, 0};
    ps->lifetime = 5.0f;
    ps->startColor = {1, 1, 1, 1};
    ps->endColor = {1, 1, 1, 0};
    ps->emit(3);
    ASSERT_EQ(ps->particles().size(), 3u);
    ps->simulate(0.5f);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.position.x, 3.0f, 1e-5f);
        // Velocity is updated before position: 2 - 2 * 0.5 = 1, then 1 + 1 * 0.5 = 1.5. Moving
        // first would give a height of 2.
        EXPECT_NEAR(p.velocity.y, 1.0f, 1e-5f);
        EXPECT_NEAR(p.position.y, 1.5f, 1e-5f);
        EXPECT_LT(ps->colorOf(p).a, 1.0f);
    }
    ps->maxParticles = 4;
    // 3 are alive, so the cap of 4 leaves room for one of the 10.
    ps->emit(10);
    EXPECT_EQ(ps->particles().size(), 4u);
}

TEST_F(EffectsFixture, ABurstComesEachTimeTheSystemIsShownAndNoMoreFollow) {
    Prefab sparks("Sparks");
    auto* settings = sparks.root().addComponent<ParticleSystem>();
    settings->rate = 0.0f;
    settings->burstOnEnable = 12;
    settings->lifetime = 10.0f;
    // The template is switched off before it is copied, so the copy starts inactive and its burst
    // waits for setActive(true).
    sparks.root().setActive(false);
    Object* copy = engine.world()->instantiate(sparks.root());
    auto* ps = copy->getComponent<ParticleSystem>();
    EXPECT_TRUE(ps->particles().empty());
    copy->setActive(true);
    EXPECT_EQ(ps->particles().size(), 12u);
    engine.runFrame(0.5);
    EXPECT_EQ(ps->particles().size(), 12u);
    // Hiding keeps the 12 live particles, whose lifetime is far from over, so showing the copy
    // again brings the total to 24.
    copy->setActive(false);
    copy->setActive(true);
    EXPECT_EQ(ps->particles().size(), 24u);
}

TEST_F(EffectsFixture, ParticlesRunWithTheEngineWhileActive) {
    Prefab smoke("Smoke");
    auto* settings = smoke.root().addComponent<ParticleSystem>();
    settings->playOnEnable = true;
    settings->rate = 50.0f;
    Object* copy = engine.world()->instantiate(smoke.root());
    auto* ps = copy->getComponent<ParticleSystem>();
    EXPECT_FALSE(settings->isPlaying()) << "template components stay inert";
    engine.runFrame(0.1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particles().size(), 5u);
    ASSERT_NE(engine.world()->findSystem<RenderScene>(), nullptr);
    EXPECT_EQ(engine.world()->findSystem<RenderScene>()->particleSystems.size(), 1u);
    copy->setActive(false);
    // An inactive copy is neither stepped nor registered: the count stays at 5, where another 0.1
    // s at 50 per second would have added 5.
    engine.runFrame(0.1);
    EXPECT_EQ(ps->particles().size(), 5u);
    EXPECT_TRUE(engine.world()->findSystem<RenderScene>()->particleSystems.empty());
}

TEST_F(EffectsFixture, TrailDropsPointsAsItMovesAndForgetsThemAfterTheirLifetime) {
    auto* trail = object->addComponent<TrailRenderer>();
    trail->lifetime = 1.0f;
    trail->minVertexDistance = 0.5f;
    trail->advance(0.1f);
    ASSERT_EQ(trail->points().size(), 1u);
    object->node().setPosition({0.2f, 0, 0});
    trail->advance(0.1f);
    EXPECT_EQ(trail->points().size(), 1u) << "closer than the minimum distance";
    for (int i = 1; i <= 4; ++i) {
        object->node().setPosition({static_cast<float>(i), 0, 0});
        trail->advance(0.25f);
    }
    // Points of ages 1.1 (dropped), 0.75, 0.5, 0.25 and 0.
    ASSERT_EQ(trail->points().size(), 4u);
    EXPECT_FLOAT_EQ(trail->points().front().position.x, 1.0f);
    // This point was laid in mid-trail and takes over as the start of the segment once the older
    // one expires.
    EXPECT_TRUE(trail->points().front().startsSegment);
    EXPECT_NEAR(trail->points().back().age, 0.0f, 1e-6f);
    trail->setEmitting(false);
    // Ages become 1.65, 1.4, 1.15 and 0.9, so only the newest is left. With emission off, no new
    // point can blur the count.
    trail->advance(0.9f);
    EXPECT_EQ(trail->points().size(), 1u);
    trail->advance(0.2f);
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(EffectsFixture, RestartedTrailBeginsASeparateMarkAndClearEmpties) {
    auto* trail = object->addComponent<TrailRenderer>();
    trail->minVertexDistance = 0.1f;
    trail->advance(0.1f);
    object->node().setPosition({1, 0, 0});
    trail->advance(0.1f);
    trail->setEmitting(false);
    object->node().setPosition({5, 0, 0});
    trail->advance(0.1f);
    EXPECT_EQ(trail->points().size(), 2u) << "no points while not emitting";
    // The trail resumes at x = 5, and the flag on its new point marks the break from the last one
    // at x = 1.
    trail->setEmitting(true);
    trail->advance(0.1f);
    ASSERT_EQ(trail->points().size(), 3u);
    EXPECT_TRUE(trail->points()[2].startsSegment);
    EXPECT_FALSE(trail->points()[1].startsSegment);
    trail->clear();
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(EffectsFixture, WorldUnloadDropsRegistrations) {
    object->addComponent<TrailRenderer>();
    engine.runFrame(0.02);
    // World 1 adds no render component, so a RenderScene found after the switch could only have
    // come from world 0.
    engine.loadWorldNow(1);
    EXPECT_EQ(engine.world()->findSystem<RenderScene>(), nullptr);
}

} // namespace
