// The arena's door: opens for the player, closes from wherever it stands.
#include "drift_kit/DriftKitFixture.h"

#include "drift_kit/Door.h"
#include "platform/ui/Animation.h"

using namespace tv;
using namespace tv::test;

namespace {

// Builds a door whose trigger zone reaches two units each way from the origin in x and z, then
// moves a body in and out and reads the leaf's yaw after a number of physics steps.
class DoorTest : public DriftKitFixture {
protected:
    DoorTest() {
        Object* o = create("Door");
        o->node().setPosition({0, 1, 0});
        auto* zone = o->addComponent<BoxCollider>();
        zone->setSize({4, 2, 4});
        zone->setTrigger(true);
        leaf = create("Leaf", o);
        anim = o->addComponent<Animation>();
        // Without this the leaf could swing before anyone enters; the first test checks that
        // nothing plays while the player is away.
        anim->playOnEnable = false;
        AnimationClip swing;
        swing.name = "Open";
        // The tween is linear over one second, so yaw is 90 times the normalized time: 0.5 gives
        // 45 degrees.
        swing.tween(TweenProperty::Rotation, {0, 0, 0, 0}, {0, 90, 0, 0}, 0.0f, 1.0f, Ease::Linear, "Leaf");
        anim->addClip(swing);
        // Nothing here hands the Door its animation or clip name; the first test expects it to
        // have found both.
        door = o->addComponent<Door>();
    }

    // A body that moves where it is put.
    Object* visitor(const std::string& tag) {
        Object* v = create("Visitor");
        v->setTag(tag);
        v->node().setPosition(kAway);
        v->addComponent<BoxCollider>()->setSize({1, 1, 1});
        v->addComponent<RigidBody>()->setKinematic(true);
        return v;
    }
    float yaw() const { return leaf->node().localEulerAngles().y; }

    static constexpr glm::vec3 kAway{0, 1, 20};
    static constexpr glm::vec3 kInside{0, 1, 0};
    Object* leaf;
    Animation* anim;
    Door* door;
};

TEST_F(DoorTest, OpensForThePlayerAndClosesBehindIt) {
    Object* player = visitor("Player");
    steps(2);
    EXPECT_EQ(door->anim.get(), anim);
    EXPECT_EQ(door->_animName, "Open");
    EXPECT_FALSE(anim->isPlaying());

    player->node().setPosition(kInside);
    steps(26); // entered on the first step; half a second of opening
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.03f);
    EXPECT_NEAR(yaw(), 45.0f, 3.0f);

    // Leaving halfway, it swings back from where it stands.
    player->node().setPosition(kAway);
    steps(2);
    // Still above 0.4 two steps after leaving: the swing reverses from its current place and does
    // not jump to an end first.
    EXPECT_LT(anim->normalizedTime(), 0.5f);
    EXPECT_GT(anim->normalizedTime(), 0.4f);
    steps(24);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
}

TEST_F(DoorTest, LeavingAfterItOpenedClosesFromTheEnd) {
    Object* player = visitor("Player");
    steps(2);
    player->node().setPosition(kInside);
    steps(60);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(yaw(), 90.0f, 0.01f);

    player->node().setPosition(kAway);
    // A step turns the leaf 1.8 degrees, so the tolerance of 3 allows less than two steps of lag.
    steps(27);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(yaw(), 45.0f, 3.0f);
    steps(30);
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);

    // Coming back opens it from the start again, at its speed.
    door->AnimSpeed = 2.0f;
    player->node().setPosition(kInside);
    // At double speed a step turns 3.6 degrees, and 45 degrees take about 13 steps.
    steps(14);
    EXPECT_NEAR(yaw(), 45.0f, 6.0f);
}

TEST_F(DoorTest, StaysShutForAnyoneElse) {
    // "PlayerCar" shows that a tag merely starting with "Player" does not open the door.
    for (const char* tag : {"Untagged", "PlayerCar", "Wall"}) {
        Object* other = visitor(tag);
        steps(2);
        other->node().setPosition(kInside);
        steps(30);
        other->node().setPosition(kAway);
        steps(30);
        EXPECT_FALSE(anim->isPlaying()) << tag;
        EXPECT_NEAR(yaw(), 0.0f, 1e-3f) << tag;
        world().destroy(other);
        steps(1);
    }
}

} // namespace
