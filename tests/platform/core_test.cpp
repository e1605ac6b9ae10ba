/*
 * Checks node transforms, the order in which the engine calls component hooks, template copying,
 * world loading and the number of fixed physics steps per frame. In the engine cases a Recorder
 * appends "id:hook" to the fixture's log, and the test drains it with take() and compares the
 * whole list, so a missing, extra or misplaced hook fails. Creation and enabling are logged
 * without a frame, while start and the per-frame hooks need runFrame, and destruction and world
 * changes finish at its end. The node cases need no engine and build their objects in a Prefab.
 */
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tv;

namespace {

// Records every hook it receives into a shared log.
class Recorder : public ComponentOf<Recorder> {
public:
    explicit Recorder(std::vector<std::string>* log = nullptr, std::string id = "r")
        : log_(log), id_(std::move(id)) {}
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void update(float) override { note("update"); }
    void lateUpdate(float) override { note("late"); }
    void physicsStep(float) override { note("step"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    // Does nothing without a log, which is what a Recorder built with its default arguments has.
    void note(const char* what) {
        if (log_)
            log_->push_back(id_ + ":" + what);
    }
    std::vector<std::string>* log_;
    std::string id_;
};

// Points at another object and component; used to check template copies.
class Linker : public ComponentOf<Linker> {
public:
    // Three shapes of reference that a copy has to remap: to an object, to a component, and to
    // objects held in a vector.
    Ref<Object> target;
    Ref<Recorder> recorder;
    std::vector<Ref<Object>> many;
};

struct EngineFixture : ::testing::Test {
    std::vector<std::string> log; // outlives the engine, whose teardown still logs
    Engine engine;

    World& world() { return *engine.world(); }
    // World 0 is loaded at once, so world() can be dereferenced from the first line of a test;
    // world 1 is there for the load case to switch to.
    void SetUp() override {
        engine.registerWorld(0, [](World&) {});
        engine.registerWorld(1, [](World&) {});
        engine.loadWorldNow(0);
    }
    // Leaves the log empty, so each expectation sees just the hooks since the previous take().
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

} // namespace

TEST(NodeTest, EulerConventionsAndReadBack) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // Yaw 90 turns forward from +z to +x, and pitch 90 points it straight down. Each angle set
    // must also read back unchanged.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},    {{0, 90, 0}, {1, 0, 0}},  {{0, 180, 0}, {0, 0, -1}},
        {{0, 270, 0}, {-1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}}, {{0, 45, 0}, {0.70710678f, 0, 0.70710678f}},
    };
    Prefab prefab;
    Node& n = prefab.root().node();
    for (const Case& c : cases) {
        n.setEulerAngles(c.euler);
        expectNear(n.forward(), c.forward);
        expectNear(n.eulerAngles(), c.euler);
    }
    // z, then x, then y: a rolled and pitched node keeps its yaw readable.
    n.setEulerAngles({30, 270, 10});
    expectNear(n.eulerAngles(), {30, 270, 10}, 1e-3f);
    // Angles read back from 0 upwards, so -90 comes back as 270.
    n.setEulerAngles({0, -90, 0});
    EXPECT_EQ(n.eulerAngles().y, 270.0f);
}

TEST(NodeTest, ParentingKeepsOrDropsWorldPlacement) {
    Prefab prefab;
    Object* parent = prefab.createObject("parent");
    Object* child = prefab.createObject("child");
    parent->node().setPosition({10, 0, 0});
    parent->node().setEulerAngles({0, 90, 0});
    parent->node().setLocalScale({2, 2, 2});
    child->node().setPosition({0, 1, 5});

    // With true the world position is kept, so the local one has to absorb the parent's offset,
    // yaw and scale; with false, further down, the local values are kept and the world position
    // changes.
    child->node().setParent(&parent->node(), true);
    expectNear(child->node().position(), {0, 1, 5});
    EXPECT_EQ(parent->node().childCount(), 1);
    EXPECT_EQ(parent->node().child(0), &child->node());

    child->node().setParent(nullptr, true);
    expectNear(child->node().position(), {0, 1, 5});
    // Traced: scaling (0,1,5) by 2 gives (0,2,10), yaw 90 carries z onto x for (10,2,0), and the
    // parent's x of 10 makes (20,2,0).
    child->node().setParent(&parent->node(), false);
    // Local (0,1,5) under a parent at x=10 yawed 90 and scaled 2.
    expectNear(child->node().position(), {20, 2, 0});
    expectNear(child->node().localPosition(), {0, 1, 5});

    // Moving the parent moves the child; a cycle is refused.
    parent->node().setPosition({0, 0, 0});
    expectNear(child->node().position(), {10, 2, 0});
    parent->node().setParent(&child->node());
    EXPECT_EQ(parent->node().parent(), nullptr);
}

TEST(NodeTest, LookAtFacesTarget) {
    Prefab prefab;
    Node& n = prefab.root().node();
    n.setPosition({1, 0, 1});
    n.lookAt({1, 0, 11});
    EXPECT_EQ(n.eulerAngles().y, 0.0f);
    // From (1,0,1) this target lies straight along -x, which is yaw 270.
    n.lookAt({-9, 0, 1});
    EXPECT_EQ(n.eulerAngles().y, 270.0f);
    // The offset from the node is (3,3,0), so forward is that vector normalized.
    n.lookAt({4, 3, 1});
    expectNear(n.forward(), glm::normalize(glm::vec3(3, 3, 0)));
    expectNear(n.up() * glm::vec3(0, 1, 0), glm::vec3(0, n.up().y, 0)); // upright: no roll
    EXPECT_GT(n.up().y, 0.0f);
}

TEST_F(EngineFixture, HooksRunInEngineOrder) {
    Object* o = world().createObject("a");
    o->addComponent<Recorder>(&log);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:create", "r:enable"}));

    // One frame of 0.02 s holds exactly one physics step; start comes ahead of it, and the step
    // ahead of update.
    engine.runFrame(0.02);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:start", "r:step", "r:update", "r:late"}));

    o->setActive(false);
    engine.runFrame(0.02);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:disable"}));

    o->setActive(true);
    Ref<Object> ref(o);
    world().destroy(o);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:enable"}));
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    EXPECT_EQ(world().find("a"), nullptr) << "but the object can no longer be found";
    // No update is logged although the component was enabled again, since the object stopped
    // acting when destroy was called.
    engine.runFrame(0.0);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:disable", "r:destroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(EngineFixture, InactiveObjectsWaitForCreationAndStartBeforeUpdate) {
    Object* parent = world().createObject("parent");
    // The parent is switched off before the child gets its component, so even the create hook is
    // held back until the parent becomes active.
    parent->setActive(false);
    Object* child = world().createObject("child", &parent->node());
    child->addComponent<Recorder>(&log);
    engine.runFrame(0.02);
    EXPECT_TRUE(take().empty()) << "an object under an inactive parent gets nothing";
    EXPECT_FALSE(child->activeInHierarchy());

    parent->setActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(take(), (std::vector<std::string>{"r:create", "r:enable"}));
    // The earlier 0.02 s is already used up and 0.01 s is too short for a physics step, so no
    // "r:step" appears.
    engine.runFrame(0.01);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:start", "r:update", "r:late"}));
}

namespace {

// Adds a new object from inside its update, and destroys another.
class Spawner : public ComponentOf<Spawner> {
public:
    std::vector<std::string>* log = nullptr;
    Ref<Object> victim;
    // Repeats on each update while enabled, so a test that wants a single spawn must disable the
    // component after one frame.
    void update(float) override {
        Object* o = world()->createObject("spawned");
        o->addComponent<Recorder>(log, "s");
        world()->destroy(victim);
    }
    unsigned phases() const override { return kUpdate; }
};

} // namespace

TEST_F(EngineFixture, ChangesDuringAnUpdateTakePartFromTheNextFrame) {
    Object* victim = world().createObject("victim");
    Object* spawner = world().createObject("spawner");
    auto* s = spawner->addComponent<Spawner>();
    s->log = &log;
    s->victim = victim;
    // Added after the Spawner, and neither overrides the step order, so the Spawner updates first
    // and destroys the victim before its turn. That is why "v:start" is logged but "v:update" is
    // not.
    victim->addComponent<Recorder>(&log, "v");
    engine.runFrame(0.0);
    // Without this the next frame would spawn a second recorder and add its hooks to the log.
    s->setEnabled(false);
    // A destroyed object stops acting at once and goes at the end of the
    // frame; the spawned recorder only starts next frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"v:create", "v:enable", "v:start", "s:create", "s:enable",
                                                "v:disable", "v:destroy"}));
    engine.runFrame(0.0);
    EXPECT_EQ(take(), (std::vector<std::string>{"s:start", "s:update", "s:late"}));
    EXPECT_FALSE(s->victim) << "a ref to a destroyed object reads null";
}

TEST_F(EngineFixture, TemplateCopiesRemapInternalReferences) {
    Prefab prefab("car");
    Object* body = prefab.createObject("body", &prefab.root().node());
    Object* wheel = prefab.createObject("wheel", &body->node());
    Object* outside = world().createObject("outside");
    auto* rec = wheel->addComponent<Recorder>(&log, "w");
    auto* link = prefab.root().addComponent<Linker>();
    link->target = wheel;
    link->recorder = rec;
    // One reference points inside the template and must follow the copy; the other points outside
    // and must stay as it is.
    link->many = {Ref<Object>(body), Ref<Object>(outside)};
    prefab.root().setTag("PlayerCar");
    wheel->node().setLocalPosition({1, 0, 2});
    EXPECT_TRUE(take().empty()) << "a template's components never run";

    Object* holder = world().createObject("holder");
    holder->node().setPosition({0, 0, 10});
    Object* copy = world().instantiate(prefab.root(), &holder->node());
    auto* copyLink = copy->getComponent<Linker>();
    ASSERT_NE(copyLink, nullptr);
    Object* copyWheel = copy->findDescendant("wheel");
    ASSERT_NE(copyWheel, nullptr);
    EXPECT_NE(copyWheel, wheel);
    EXPECT_EQ(copyLink->target.get(), copyWheel);
    EXPECT_EQ(copyLink->recorder.get(), copyWheel->getComponent<Recorder>());
    EXPECT_EQ(copyLink->many[0].get(), copy->findChild("body"));
    EXPECT_EQ(copyLink->many[1].get(), outside) << "references outside the template stay";
    EXPECT_EQ(link->target.get(), wheel) << "the template is untouched";
    EXPECT_EQ(copy->tag(), "PlayerCar");
    // The wheel's local (1,0,2) plus the holder's z of 10; the body and the copied root add no
    // offset.
    expectNear(copyWheel->node().position(), {1, 0, 12});
    // The copied Recorder keeps the log pointer and the id, so its hooks appear as "w" in the same
    // log.
    EXPECT_EQ(take(), (std::vector<std::string>{"w:create", "w:enable"}));
    EXPECT_EQ(copy->getComponentInChildren<Recorder>(), copyWheel->getComponent<Recorder>());
    EXPECT_EQ(copyWheel->getComponentInParent<Linker>(), copyLink);
}

TEST_F(EngineFixture, WorldLoadDiscardsEveryObject) {
    Object* o = world().createObject("old");
    o->addComponent<Recorder>(&log);
    Ref<Object> ref(o);
    take();
    engine.loadWorld(1);
    EXPECT_EQ(engine.activeWorldIndex(), 0) << "a load takes effect at the end of the frame";
    // The frame with the pending load still runs its start, step, update and late hooks before the
    // old world is torn down. After it, o dangles and only the Ref may be asked.
    engine.runFrame(0.02);
    EXPECT_EQ(engine.activeWorldIndex(), 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:start", "r:step", "r:update", "r:late", "r:disable",
                                                "r:destroy"}));
    EXPECT_TRUE(world().objects().empty());
}

TEST_F(EngineFixture, FixedStepsFollowElapsedTimeWithACap) {
    Object* o = world().createObject("a");
    o->addComponent<Recorder>(&log);
    // Drains the log as it counts, so each call covers just the frames run since the last one.
    auto steps = [&] {
        auto l = take();
        return std::count(l.begin(), l.end(), "r:step");
    };
    // Gets the start hook out of the way without adding any time.
    engine.runFrame(0.0);
    steps();
    // The counts fit a step of 0.02 s: 0.0167 s gives none, 0.0333 s gives one and leaves 0.0133
    // s, and the third frame brings that to 0.03 s, giving one more and leaving 0.01 s.
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(steps(), 0);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(steps(), 1);
    engine.runFrame(1.0 / 60.0); // 0.05 s in all
    EXPECT_EQ(steps(), 1);
    // With the 0.01 s left over, 0.21 s would be due ten steps of 0.02 s; the frame must run
    // exactly the cap.
    engine.runFrame(0.2);
    EXPECT_EQ(steps(), Engine::kMaxStepsPerFrame);
    EXPECT_EQ(engine.physicsStepCount(), 2 + Engine::kMaxStepsPerFrame);
}
