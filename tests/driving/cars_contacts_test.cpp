/*
 * Checks what a player car does when it hits or narrowly passes something: the crash it reports,
 * whether it drives on, the sound it plays and the words it shows. Contacts are mostly built by
 * hand and passed straight to the car's handlers, while the wall test lets real physics steps
 * produce them. Reports travel from the car through the follower to the recorded game flow, where
 * the tests count them. The follower's lose flags outlast a single car, so a test that expects
 * another crash after a reported one has to call newMove first.
 */
#include "driving/CarsFixture.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace tv::test {

namespace {

enum class Crash { None, Static, Dynamic };

class CarContacts : public CarsFixture {
protected:
    CarContacts() { engine.services().audio = &audio; }
    // The audio member dies before the base destructors run, and those still step a frame and shut
    // the engine down. Without this reset they would work with a pointer to a destroyed service.
    ~CarContacts() override { engine.services().audio = nullptr; }

    // A fresh move: the follower takes crash reports again.
    void newMove() {
        folower->LoseBool = false;
        folower->StaticLoseBool = false;
        folower->DinamycLoseBool = false;
        // The counts are taken over the whole call list, so an old entry would be read as a crash
        // of the new move.
        flow->calls.clear();
    }
    Crash reported() const {
        // Static is looked up first below, so without this check a contact that raised both kinds
        // would pass as a plain static crash.
        EXPECT_LE(flow->count("StaticLose") + flow->count("DinamycLose"), 1);
        return flow->count("StaticLose")    ? Crash::Static
               : flow->count("DinamycLose") ? Crash::Dynamic
                                            : Crash::None;
    }
    // A static crash sounds a crash, a dynamic one a bump.
    static std::vector<std::string> soundOf(Crash crash) {
        // The caller compares the whole list of played sounds, so an empty list means that a
        // harmless contact must stay silent.
        if (crash == Crash::None)
            return {};
        return {crash == Crash::Static ? sounds::kCrash : sounds::kBump};
    }
    // Fills in the other object, its tag and its node by hand, so the object needs neither a
    // collider nor a physics step to be touched.
    static Collision touching(Object& other) {
        Collision c;
        c.other = &other;
        c.otherTag = other.tag();
        c.otherNode = &other.node();
        return c;
    }
    // A node facing +z that the driven car follows.
    Object* driver() {
        Object* o = create("Player");
        return o;
    }

    AudioService audio;
};

TEST_F(CarContacts, TagsDecideTheKindOfCrashAndItsSound) {
    struct Row {
        const char* tag;
        Crash crash;
        bool keepsDriving;
        const char* tagAfter;
    };
    // Konus, Barrier and TraficBarier lose their tag when hit, and as Untagged they cause no crash
    // if touched again. Character is dynamic too but keeps its tag. TraficBarier is the one crash
    // that leaves the car driving.
    const Row rows[] = {
        {"Konus", Crash::Dynamic, false, "Untagged"},
        {"Barrier", Crash::Dynamic, false, "Untagged"},
        {"StaticObstacle", Crash::Static, false, "StaticObstacle"},
        {"StaticCar", Crash::Static, false, "StaticCar"},
        {"TraficBarier", Crash::Dynamic, true, "Untagged"},
        {"Character", Crash::Dynamic, false, "Character"},
        {"Untagged", Crash::None, true, "Untagged"},
        {"PlayerCar", Crash::None, true, "PlayerCar"},
        {"Road", Crash::None, true, "Road"},
    };
    float x = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        newMove();
        // Cleared before the car is made, so a sound from its creation or Initialization would
        // fail the row too.
        audio.clearRecords();
        // Nine cars stand 10 apart, from x = 10 to x = 90, which keeps them clear of each other
        // and on the ground, whose edge is at 100.
        CarController* car = playerCar("sedan", {x += 10.0f, 0.0f, 0.0f});
        // Read before the contact, because a harmless touch must leave this text as it was and a
        // crash must replace it.
        const std::string praise = car->EffectTxt->text();
        car->IsMove = true;
        Object* other = create(std::string("Other") + row.tag);
        other->setTag(row.tag);
        car->onContactBegin(touching(*other));
        EXPECT_EQ(reported(), row.crash);
        EXPECT_EQ(car->IsMove, row.keepsDriving);
        EXPECT_EQ(other->tag(), row.tagAfter);
        EXPECT_EQ(car->CollisionNode.get(), other);
        EXPECT_EQ(car->EffectTxt->text(), row.crash == Crash::None ? praise : "Ouch!");
        EXPECT_EQ(audio.played(), soundOf(row.crash));
    }
}

TEST_F(CarContacts, ABrokenBarrierArmFallsFree) {
    CarController* car = playerCar();
    car->IsMove = true;
    Object* crossing = create("Crossing");
    Object* gate = create("Gate", crossing);
    Object* arm = create("Arm", gate);
    arm->setTag("TraficBarier");
    auto* body = arm->addComponent<RigidBody>();
    body->setKinematic(true);
    car->onContactBegin(touching(*arm));
    EXPECT_EQ(flow->count("DinamycLose"), 1);
    // The arm moves up one level, from the gate to the gate's own parent, so it no longer follows
    // the gate.
    EXPECT_EQ(arm->parentObject(), crossing);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(car->IsMove) << "the car keeps being pushed along its path";
}

TEST_F(CarContacts, CarsOutOfThePlayersHandsIgnoreContacts) {
    Object* wall = create("Wall");
    wall->setTag("StaticObstacle");
    templates.push_back(buildCarTemplate("van", 0, paints));
    Object* fresh = world().instantiate(templates.back()->root(), &level->node());
    fresh->getComponent<CarController>()->onContactBegin(touching(*wall));
    EXPECT_EQ(flow->count("StaticLose"), 0) << "before Initialization";

    CarController* parked = playerCar();
    parked->DropCar(level, true);
    parked->onContactBegin(touching(*wall));
    EXPECT_EQ(flow->count("StaticLose"), 0) << "after it parked";
    EXPECT_EQ(parked->object().tag(), "StaticCar");

    CarController* next = playerCar("sedan", {10.0f, 0.0f, 0.0f});
    // Parking changed the tag to StaticCar, and that alone turns the first car into a static
    // obstacle here.
    next->onContactBegin(touching(parked->object()));
    EXPECT_EQ(flow->count("StaticLose"), 1) << "a parked car is an obstacle for the cars after it";
}

TEST_F(CarContacts, DrivenCarHittingAWallReportsOneStaticCrash) {
    Object* wall = create("Wall");
    wall->setTag("StaticObstacle");
    wall->node().setPosition({0.0f, 1.0f, 12.0f});
    wall->addComponent<BoxCollider>()->setSize({8.0f, 2.0f, 1.0f});
    Object* cone = create("Cone");
    cone->setTag("Konus");
    cone->node().setPosition({0.0f, 0.4f, 6.0f});
    cone->addComponent<BoxCollider>()->setSize({0.4f, 0.8f, 0.4f});
    cone->addComponent<RigidBody>()->setMass(2.0f);

    CarController* car = playerCar();
    Object* player = driver();
    step(20);
    car->IsMove = true;
    // MoveVoid is still called on each pass after the cone is hit, so it is the cleared IsMove
    // that has to keep the car from the wall.
    for (int i = 0; i < 150; ++i) {
        car->MoveVoid(player, 10.0f, player);
        step();
    }
    EXPECT_EQ(flow->count("DinamycLose"), 1) << "the cone";
    EXPECT_EQ(cone->tag(), "Untagged");
    EXPECT_FALSE(car->IsMove);
    EXPECT_EQ(flow->count("StaticLose"), 0)
        << "after the first crash the car is no longer driven into the wall";

    // Another move: a car driven into the wall reports one static crash; the
    // knocked-over cone no longer counts.
    newMove();
    CarController* second = playerCar("hatchback", {0.0f, 0.0f, 0.0f});
    car->DropCar(level, false);
    step(20);
    second->IsMove = true;
    for (int i = 0; i < 150 && second->IsMove; ++i) {
        second->MoveVoid(player, 10.0f, player);
        step();
    }
    EXPECT_EQ(flow->count("StaticLose"), 1);
    EXPECT_EQ(flow->count("DinamycLose"), 0);
    // A parked car would also count as a static crash, so the node is checked to show that the
    // wall was the thing hit.
    EXPECT_EQ(second->CollisionNode.get(), wall);
    // The wall is centred on z = 12 and 1 thick, so its near face is at 11.5; a car past 12 would
    // have gone through it.
    EXPECT_LT(second->node().position().z, 12.0f);
}

TEST_F(CarContacts, NearMissPraiseNeedsSpeedAndNoCrash) {
    struct Row {
        const char* name;
        const char* tag;
        float speed;
        bool crashSoon;
        bool used;
        bool shown;
    };
    // Speeds 15 and 16 pin the limit: 15 shows nothing, 16 does. A slow pass or a crash still sets
    // WowEffectBool, while a tag that earns no praise leaves it unset.
    const Row rows[] = {
        {"fast pass", "StaticCar", 20.0f, false, true, true},
        {"obstacle", "StaticObstacle", 16.0f, false, true, true},
        {"barrier", "Barrier", 30.0f, false, true, true},
        {"slow pass", "StaticCar", 15.0f, false, true, false},
        {"crash right after", "StaticObstacle", 20.0f, true, true, false},
        {"other tag", "Konus", 20.0f, false, false, false},
    };
    float x = 0.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        newMove();
        x += 20.0f;
        CarController* car = playerCar("sedan", {x, 0.0f, 0.0f});
        Object* player = driver();
        car->IsMove = true;
        car->MoveVoid(player, row.speed, player);
        Object* other = create("Passed");
        other->setTag(row.tag);
        other->node().setPosition({x + 3.0f, 0.5f, 0.0f});
        other->addComponent<BoxCollider>()->setSize({1.0f, 1.0f, 1.0f});
        car->onTriggerEnter(touching(*other));
        // The crash comes after the pass was noticed but before any step, so the popup must wait
        // long enough for a crash to call it off.
        if (row.crashSoon)
            car->onContactBegin(touching(*other));
        step(10);
        EXPECT_EQ(car->WowEffectBool, row.used);
        ASSERT_TRUE(car->WowEffectObject);
        EXPECT_EQ(car->WowEffectObject->activeSelf(), row.shown);
        if (row.shown) {
            EXPECT_EQ(car->WowEffectObject->parentObject(), level);
            // The box is 1 wide and centred 3 to the side, so its nearest face is at 3 - 0.5 =
            // 2.5; it reaches down to y = 0, level with the car. The popup belongs at that nearest
            // point.
            const glm::vec3 expected(x + 2.5f, 0.0f, 0.0f);
            expectNear(car->WowEffectObject->node().position(), expected, 0.05f);
        }
    }
}

TEST_F(CarContacts, OnePraisePopupPerCarAndItGoesAway) {
    CarController* car = playerCar();
    Object* player = driver();
    car->IsMove = true;
    car->MoveVoid(player, 25.0f, player);
    const auto& texts = car->WowEffects;
    EXPECT_NE(std::find(texts.begin(), texts.end(), car->EffectTxt->text()), texts.end());
    car->WowEffect({1.0f, 0.0f, 1.0f});
    step(10);
    EXPECT_TRUE(car->WowEffectObject->activeSelf());
    // Hidden by hand, so that a second popup would be seen as the object turning active again.
    car->WowEffectObject->setActive(false);
    car->WowEffect({2.0f, 0.0f, 2.0f});
    step(10);
    EXPECT_FALSE(car->WowEffectObject->activeSelf()) << "a second close pass shows nothing";

    CarController* other = playerCar("sports", {10.0f, 0.0f, 0.0f});
    other->IsMove = true;
    other->MoveVoid(player, 25.0f, player);
    other->WowEffect({11.0f, 0.0f, 0.0f});
    step(10);
    EXPECT_TRUE(other->WowEffectObject->activeSelf());
    // Nothing hides this popup by hand: it is visible after 10 steps and must be gone by itself
    // after 110.
    step(100);
    EXPECT_FALSE(other->WowEffectObject->activeSelf());
}

} // namespace

} // namespace tv::test
