// Pedestrians with their ragdolls and emojis, lanes, the ambient movers and
// the test aids.

#include "hazards/HazardLotFixture.h"

#include "hazards/CharacterMoover.h"
#include "hazards/DynamicMover.h"
#include "hazards/EmojiRandomazer.h"
#include "hazards/EventAnimManager.h"
#include "hazards/HazardRigs.h"
#include "hazards/PowerUp.h"
#include "hazards/RandomAnim.h"
#include "hazards/Rotater.h"
#include "hazards/StaticCarController.h"
#include "hazards/TestMovePosition.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"

#include <glm/geometric.hpp>

#include <set>

namespace tv::test {

namespace {

// Builds a lot with one pedestrian or one lane and returns its mover. The level object stays out
// of the cases, which reach the parts through the mover's own links.
class WalkersTest : public HazardLotFixture {
protected:
    CharacterMoover* walker(const glm::vec3& from, const glm::vec3& to, float speed) {
        LevelDesc level = lot();
        level.pedestrians.push_back({from, to, speed});
        return first<CharacterMoover>(build(level));
    }
    DynamicMover* lane(int cars) {
        LevelDesc level = lot({40.0f, 40.0f});
        LaneDesc l{{{-15.0f, 0.0f, 5.0f}, 90.0f}, 30.0f, 20.0f, {}};
        // Car i gets the pair {i, i}, so the cars of one lane differ from each other in both
        // values.
        for (int i = 0; i < cars; ++i)
            l.cars.push_back({i, i});
        level.lanes.push_back(l);
        return first<DynamicMover>(build(level));
    }
    // Counts the active cars of a lane. The index receives the last active one and is left
    // untouched when none is, so a caller should preset it, as the lane case does with -1.
    static int shown(const DynamicMover& lane, int* index = nullptr) {
        int count = 0;
        for (size_t i = 0; i < lane.ObjectToMove.size(); ++i)
            if (lane.ObjectToMove[i]->activeSelf()) {
                ++count;
                if (index)
                    *index = static_cast<int>(i);
            }
        return count;
    }
};

} // namespace

// Speed 0.05 at 0.12 from Pos2: 0.07 from it after a step, then, no more than
// 0.1 away, back at Pos1. It never stands on Pos2.
TEST_F(WalkersTest, APedestrianWalksToItsEndAndStartsOverWithoutStandingOnIt) {
    // The length is chosen for the count of steps: ten steps of 0.05 cover 0.50 of the 0.62 and
    // leave 0.12, still outside the 0.1 at which the walk starts over.
    CharacterMoover* p = walker({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.62f}, 0.05f);
    EXPECT_TRUE(p->IsMove);
    const glm::vec3 end = p->Pos2->node().position();
    step(10);
    EXPECT_NEAR(glm::distance(p->node().position(), end), 0.12f, 1e-4f);
    step();
    EXPECT_NEAR(glm::distance(p->node().position(), end), 0.07f, 1e-4f);
    step();
    expectNear(p->node().position(), p->Pos1->node().position(), 1e-5f);
    // Its heading never changes on the way.
    EXPECT_FLOAT_EQ(p->node().eulerAngles().y, 0.0f);
}

TEST_F(WalkersTest, APedestrianWearsALookAndWalksWithItsRagdollKinematicAndItsCollidersOff) {
    CharacterMoover* p = walker({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, 0.02f);
    ASSERT_GE(p->PeopleTypes.size(), 4u);
    // A negative index would mean that no look was put on, and the cast below would turn it into a
    // huge one, so it has to be ruled out first.
    ASSERT_GE(p->LookIndex, 0);
    const PeopleType& look = p->PeopleTypes[static_cast<size_t>(p->LookIndex)];
    // Mesh i wears part i of the chosen look, so a look needs a part for each skinned mesh.
    for (size_t i = 0; i < p->SkinnedMeshes.size(); ++i)
        EXPECT_EQ(p->SkinnedMeshes[i]->mesh, look.parts[i]);
    ASSERT_GE(p->rb_Box.size(), 6u);
    // Bodies and colliders are parallel lists, one collider for each ragdoll body at the same
    // index.
    for (size_t i = 0; i < p->rb_Box.size(); ++i) {
        EXPECT_TRUE(p->rb_Box[i]->isKinematic());
        EXPECT_FALSE(p->col_Box[i]->enabled());
    }
    EXPECT_TRUE(p->MainCollider->enabled());
    // The torso is the root of the ragdoll and hangs on nothing; each other body has one joint to
    // its parent. Six bodies would thus make five joints.
    EXPECT_EQ(p->object().getComponentsInChildren<Joint>().size(), p->rb_Box.size() - 1);
    // The walk swings the legs.
    const Object* leg = p->object().findChild("LeftLeg");
    // The angles are rounded to whole degrees and a set drops repeats, so more than ten entries
    // mean that the leg truly swept through a range and did not just tremble.
    std::set<int> angles;
    for (int i = 0; i < 40; ++i) {
        step();
        angles.insert(static_cast<int>(std::round(leg->node().localEulerAngles().x)));
    }
    EXPECT_GT(angles.size(), 10u);
    EXPECT_EQ(p->animator->currentState(), "Walk");
}

TEST_F(WalkersTest, AHitPedestrianFallsAsARagdollAndNeverWalksAgain) {
    CharacterMoover* p = walker({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, 0.02f);
    step(10);
    p->Hit();
    EXPECT_FALSE(p->IsMove);
    // A running animator would go on writing the bones' poses and fight the physics that now moves
    // them.
    EXPECT_FALSE(p->animator->enabled());
    EXPECT_FALSE(p->MainCollider->enabled());
    // The main body stays kinematic while the ragdoll's bodies are released. The root therefore
    // stays where the walk ended, which the last check of this case confirms.
    EXPECT_TRUE(p->MainBody->isKinematic());
    for (size_t i = 0; i < p->rb_Box.size(); ++i) {
        EXPECT_FALSE(p->rb_Box[i]->isKinematic());
        EXPECT_TRUE(p->col_Box[i]->enabled());
    }
    // A push, and the body folds to the ground at its joints.
    p->rb_Box.front()->setVelocity({0.0f, 0.0f, 4.0f});
    const glm::vec3 walkedTo = p->node().position();
    step(150);
    // Entry 1 is the head, entry 0 the torso. A joint torn by the push would let a part fly off,
    // though the torso might still lie down properly.
    for (const Object* j : {&p->rb_Box[1]->object(), &p->rb_Box[3]->object()})
        EXPECT_TRUE(j->getComponent<Joint>()->isConnected()) << j->name();
    EXPECT_LT(p->rb_Box.front()->node().position().y, 0.6f) << "the torso lies on the ground";
    const float headToTorso =
        glm::distance(p->rb_Box[1]->node().position(), p->rb_Box.front()->node().position());
    EXPECT_LT(headToTorso, 1.0f) << "the head stays on the body";
    expectNear(p->node().position(), walkedTo, 1e-5f);
}

TEST_F(WalkersTest, ACarThatHitsAPedestrianKnocksItDownAndCrashesDynamically) {
    // At 0.001 a step the pedestrian moves 0.01 in the ten steps before the drive, so the place of
    // the impact hardly depends on the timing.
    CharacterMoover* p = walker({-1.0f, 0.0f, 8.0f}, {1.0f, 0.0f, 8.0f}, 0.001f);
    auto* emoji = p->object().getComponent<EmojiRandomazer>();
    CarController* car = playerCar();
    Object* driver = create("Driver");
    step(10);
    drive(*car, *driver, 12.0f, 100);
    EXPECT_EQ(flow->count("DinamycLose"), 1);
    EXPECT_FALSE(p->IsMove);
    EXPECT_EQ(car->EffectTxt->text(), "Ouch!");
    // The emoji is settled by a routine that waits before it decides, so the hit shows on it only
    // some steps later.
    step(10);
    EXPECT_FALSE(emoji->EmojiParent->activeSelf()) << "a hit takes the emoji away";
}

TEST_F(WalkersTest, ANearMissShowsAnEmojiOverTheWalkingPedestrian) {
    // The pedestrian stands at x = -4 and the car drives along x = -2.55, which leaves 1.45
    // between their centres: near enough for a near miss, too far for a crash.
    CharacterMoover* p = walker({-4.0f, 0.0f, 8.0f}, {-4.0f, 0.0f, 9.0f}, 0.001f);
    auto* emoji = p->object().getComponent<EmojiRandomazer>();
    ASSERT_GE(emoji->EmojiBox.size(), 6u);
    EXPECT_FALSE(emoji->EmojiParent->activeSelf());
    // The car passes close by, on the pedestrian's right.
    CarController* car = playerCar("sedan", {-2.55f, 0.0f, 0.0f});
    Object* driver = create("Driver");
    step(10);
    drive(*car, *driver, 12.0f, 90);
    EXPECT_EQ(flow->count("DinamycLose"), 0);
    EXPECT_TRUE(p->IsMove);
    EXPECT_TRUE(emoji->EmojiParent->activeSelf());
    // The emoji is picked from the box by chance, so the case asks for membership and not for a
    // certain icon.
    bool fromTheBox = false;
    for (const Sprite& s : emoji->EmojiBox)
        fromTheBox = fromTheBox || s.icon == emoji->MainSprite->sprite.icon;
    EXPECT_TRUE(fromTheBox);
}

TEST_F(WalkersTest, TheEmojiComesAfterAMomentOnlyIfThePedestrianStillWalks) {
    CharacterMoover* p = walker({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, 0.01f);
    auto* emoji = p->object().getComponent<EmojiRandomazer>();
    emoji->CheckEffect();
    // Two steps are 0.04 s and still too early; two more make 0.08 s and the emoji is up. The wait
    // lies between these.
    step(2);
    EXPECT_FALSE(emoji->EmojiParent->activeSelf()) << "after 0.04 s";
    step(2);
    EXPECT_TRUE(emoji->EmojiParent->activeSelf());
    step(10);
    EXPECT_TRUE(emoji->EmojiParent->activeSelf()) << "a near miss leaves it up";
    // Hit within the tenth of a second after it came up: the emoji goes.
    emoji->CheckEffect();
    // Three steps put the hit 0.06 s after the near miss. The six that follow carry the time to
    // 0.18 s, beyond the moment at which the routine looks at the pedestrian again.
    step(3);
    p->Hit();
    step(6);
    EXPECT_FALSE(emoji->EmojiParent->activeSelf());
    // Down, a further near miss shows nothing.
    emoji->CheckEffect();
    step(10);
    EXPECT_FALSE(emoji->EmojiParent->activeSelf());
}

TEST_F(WalkersTest, ALaneRunsOneCarAtATimeNeverTheSameTwiceInARow) {
    DynamicMover* mover = lane(3);
    ASSERT_EQ(mover->ObjectToMove.size(), 3u);
    // These links let a bumped car find its lane: with IsMove set, Collision on the car's
    // controller stops this mover before it tries anything else.
    for (const Ref<StaticCarController>& c : mover->staticCarControllers) {
        EXPECT_TRUE(c->IsMove);
        EXPECT_EQ(c->dynamicMover.get(), mover);
    }
    // A new entry is made when the shown index changes. Starting from -1 makes the first car count
    // as a run too.
    std::vector<int> runs;
    int current = -1;
    for (int i = 0; i < 1200; ++i) {
        step();
        int index = -1;
        // The check is made at each step, so even one step with no car, or with two during the
        // change, fails.
        ASSERT_EQ(shown(*mover, &index), 1) << "exactly one car of the lane at a time";
        if (index != current)
            runs.push_back(index);
        current = index;
    }
    ASSERT_GE(runs.size(), 8u);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_NE(runs[i], runs[i - 1]);
    // Later runs start at Pos1.
    step();
    const Object* car = mover->ObjectToMove[static_cast<size_t>(mover->ObjectIndex)].get();
    // The lane is turned by 90 degrees in the world, so progress along it is read as local z,
    // where a car on its way lies short of Pos2.
    EXPECT_LT(car->node().localPosition().z, mover->Pos2->node().localPosition().z);
}

TEST_F(WalkersTest, BumpingTheRunningCarStopsTheLaneAndLeavesTheCarToPhysics) {
    DynamicMover* mover = lane(2);
    step(20);
    // The controllers and the moved objects share their order, so ObjectIndex picks the running
    // car in both lists.
    StaticCarController* running = mover->staticCarControllers[static_cast<size_t>(mover->ObjectIndex)].get();
    running->Collision();
    EXPECT_FALSE(mover->IsMove);
    const int index = mover->ObjectIndex;
    // The lane case above asks for at least eight runs in 24 s, about 3 s each. 300 steps are 6 s,
    // time enough for a next car if the lane were still running.
    step(300);
    EXPECT_EQ(mover->ObjectIndex, index);
    EXPECT_EQ(shown(*mover), 1) << "no further car comes";
}

TEST_F(WalkersTest, AmbientMoversSpinShowAndStartOutOfStep) {
    Object* fan = create("Fan");
    auto* spin = fan->addComponent<Rotater>();
    // The spin is in degrees per step: ten steps of 3 give the 30 checked below.
    spin->y = 3.0f;
    step(10);
    EXPECT_NEAR(fan->node().localEulerAngles().y, 30.0f, 1e-3f);

    Object* effect = &hazard_rig::bonusEffect(world(), nullptr, hazard_rig::BonusKind::Energy);
    Object* burst = effect->findChild("Burst");
    EXPECT_FALSE(burst->activeSelf());
    // Stops as soon as the burst appears and gives up after thirty steps, so the case does not
    // depend on the exact moment of the event in the clip.
    for (int i = 0; i < 30 && !burst->activeSelf(); ++i)
        step();
    EXPECT_TRUE(burst->activeSelf()) << "the hop's event shows the burst";

    std::vector<float> cycles;
    for (int i = 0; i < 3; ++i) {
        Object* sign = create("Sign");
        auto* animator = sign->addComponent<Animator>();
        AnimationClip blink;
        blink.name = "Blink";
        blink.loop = true;
        blink.setLength(1.0f);
        animator->addState("Blink", blink, RandomAnim::kCycle);
        auto* offset = world().createObject("Offset")->addComponent<RandomAnim>();
        offset->animator = animator;
        // Called by hand after the animator is linked, because the offset is written to that
        // animator and is read back before any step runs.
        offset->onCreate();
        cycles.push_back(animator->GetFloat(RandomAnim::kCycle));
    }
    // The offsets are random, so only three equal values count as being in step.
    EXPECT_FALSE(cycles[0] == cycles[1] && cycles[1] == cycles[2]);
}

TEST_F(WalkersTest, TheTestMoverFollowsItsTargetUntilItMeetsAStaticObstacle) {
    Object* target = create("MovePos");
    Object* mover = create("Mover");
    mover->node().setPosition({0.0f, 1.0f, 0.0f});
    // With half a unit of its own and a wall whose near face is at 5 - 0.25 = 4.75, the mover
    // touches once its centre reaches z = 4.25.
    mover->addComponent<BoxCollider>()->setSize({1.0f, 1.0f, 1.0f});
    auto* body = mover->addComponent<RigidBody>();
    // Without gravity the mover keeps the height of its target, so the only contact it can make is
    // with the wall.
    body->setUseGravity(false);
    auto* aid = mover->addComponent<TestMovePosition>();
    aid->body = body;
    aid->MovePos = target;
    Object* wall = create("Wall");
    wall->setTag(tag::kStaticObstacle);
    wall->node().setPosition({0.0f, 1.0f, 5.0f});
    wall->addComponent<BoxCollider>()->setSize({4.0f, 2.0f, 0.5f});
    // The last target of this loop is z = 3.9, short of the 4.25 where the boxes meet, so the
    // mover must still be following.
    for (int i = 0; i < 40; ++i) {
        target->node().setPosition({0.0f, 1.0f, 0.1f * static_cast<float>(i)});
        step();
    }
    EXPECT_TRUE(aid->IsMove);
    expectNear(mover->node().position(), {0.0f, 1.0f, 3.9f}, 0.01f);
    // The target goes on through the wall to z = 7.9. Contact comes near z = 4.3, after which the
    // mover must no longer follow.
    for (int i = 40; i < 80; ++i) {
        target->node().setPosition({0.0f, 1.0f, 0.1f * static_cast<float>(i)});
        step();
    }
    EXPECT_FALSE(aid->IsMove) << "stopped by the wall";
    EXPECT_LT(mover->node().position().z, 5.0f);
}

TEST_F(WalkersTest, ThePickupLeavesItsEffectWhereItStoodWhenThePlayerComes) {
    Prefab effect("Sparkle");
    Object* pickup = create("PowerUp");
    pickup->node().setPosition({0.0f, 0.5f, 4.0f});
    auto* zone = pickup->addComponent<BoxCollider>();
    // A trigger reports the ball without holding it back, so the pickup acts on being entered.
    zone->setTrigger(true);
    auto* power = pickup->addComponent<PowerUp>();
    // The pickup only refers to the prefab's root, so the prefab is a local of the case and lives
    // until its end.
    power->pickupEffect = &effect.root();
    Object* player = create("Ball");
    player->setTag(tag::kPlayer);
    player->node().setPosition({0.0f, 0.5f, 0.0f});
    player->addComponent<SphereCollider>()->setRadius(0.4f);
    auto* body = player->addComponent<RigidBody>();
    body->setUseGravity(false);
    // At 5 units a second the ball covers about 6 in the 60 steps, well past the pickup at z = 4.
    body->setVelocity({0.0f, 0.0f, 5.0f});
    step(60);
    EXPECT_EQ(world().find("PowerUp"), nullptr);
    // Finding the effect by the prefab's name after the pickup is gone shows that it stands on its
    // own and was not removed along with the pickup.
    Object* left = world().find("Sparkle");
    ASSERT_NE(left, nullptr);
    expectNear(left->node().position(), {0.0f, 0.5f, 4.0f});
}

} // namespace tv::test
