/*
 * Lays out road hazards as object trees: a builder creates objects in the store, hangs models,
 * colliders and bodies on them, then hands pointers to those parts to the component that runs the
 * hazard afterwards. Animation clips find their targets by object name, so the names of child
 * nodes and the names in the clip helpers must stay equal. Poses are local to the parent passed
 * in. The order of steps matters in places: children exist before they are tagged or aimed at, and
 * the body parts keep one order across meshes, bodies, colliders and outfits.
 */
#include "hazards/HazardRigs.h"

#include "common/Vocabulary.h"
#include "hazards/BonusPickup.h"
#include "hazards/CarCircleDrifter.h"
#include "hazards/CharacterMoover.h"
#include "hazards/EmojiRandomazer.h"
#include "hazards/EventAnimManager.h"
#include "hazards/HazardModels.h"
#include "hazards/KonusController.h"
#include "hazards/RandomAnim.h"
#include "hazards/Rotater.h"
#include "hazards/StaticCarController.h"
#include "hazards/TrafficBarierScript.h"
#include "hazards/TrainController.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldAnchor.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tv::hazard_rig {

namespace {

using namespace hazard_look;

// Arm angles of a barrier, degrees about its post's z axis.
constexpr float kArmUp = 80.0f;
// The swing: closed, up in a second, the pause, down in a second, closed.
constexpr float kSwingLength = 4.0f;
// These times must rise and stay below kSwingLength: the arm rests from 0 to 1 s, climbs until 2
// s, falls until 3 s and rests again until 4 s.
constexpr float kRiseAt = 1.0f;
constexpr float kUpAt = 2.0f;
constexpr float kDownAt = 3.0f;
constexpr float kArmHeight = 1.0f;

// Multiplied by the whole train length, coupling gaps included, so mass grows in step with the
// number of wagons.
constexpr float kTrainMassPerMetre = 2000.0f;
// Clearance under the car boxes: with a height of 2.8 they span 0.25 to 3.05 above the track's
// origin.
constexpr float kTrainFloor = 0.25f;
constexpr float kTrainHeight = 2.8f;

constexpr float kConeMass = 2.5f;
constexpr float kBarricadeMass = 10.0f;

// A pedestrian's walking cycle, and how far the limbs swing.
constexpr float kStride = 0.8f;
// Degrees to either side of hanging straight, so a leg sweeps 56 degrees in all and an arm 44.
constexpr float kLegSwing = 28.0f;
constexpr float kArmSwing = 22.0f;
constexpr float kBubbleSize = 96.0f;
// Pedestrians stand taller than life, so that they read as people from the
// camera's height and not as specks.
constexpr float kPedestrianScale = 1.6f;

// Position and yaw are local to the parent. Pitch and roll are set to zero, so a part that needs a
// tilt must get it after this call.
Object& node(ObjectStore& store, const std::string& name, Node& parent,
             const glm::vec3& position = glm::vec3(0.0f), float yaw = 0.0f) {
    Object& o = *store.createObject(name, &parent);
    o.node().setLocalPosition(position);
    o.node().setLocalEulerAngles({0.0f, yaw, 0.0f});
    return o;
}

// Handing the same mesh or material pointer to several calls lets the objects share it, as the
// four signal lamps do.
MeshRenderer& show(Object& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = plain()) {
    return *o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// Walks down the tree as it stands now; children added later keep their own tag, so call it after
// the last child is made.
void tagTree(Object& root, const char* tag) {
    root.setTag(tag);
    for (Node* child : root.node().children())
        tagTree(child->object(), tag);
}

// The keys at 0 and 4 s are both closed, so the loop restarts without a jump. "Pivot" is the child
// that barrier() makes under the object carrying the animator.
AnimationClip barrierSwing() {
    AnimationClip clip;
    clip.name = "Swing";
    clip.loop = true;
    clip.setLength(kSwingLength);
    const glm::vec4 closed(0.0f);
    const glm::vec4 open(0.0f, 0.0f, kArmUp, 0.0f);
    clip.key(TweenProperty::Rotation, 0.0f, closed, Ease::Linear, "Pivot")
        .key(TweenProperty::Rotation, kRiseAt, closed, Ease::Linear, "Pivot")
        .key(TweenProperty::Rotation, kUpAt, open, Ease::InOutSine, "Pivot")
        .key(TweenProperty::Rotation, kDownAt, closed, Ease::InOutSine, "Pivot")
        .key(TweenProperty::Rotation, kSwingLength, closed, Ease::Linear, "Pivot");
    // The event sits exactly where the arm reaches its full 80 degrees, so a pause started by it
    // holds the arm open and not halfway up.
    clip.event(kUpAt, TrafficBarierScript::kStopAnimEvent);
    return clip;
}

// Two red lamps that blink in turn.
AnimationClip crossingBlink() {
    // Scale serves as the switch: 1 shows a lamp and 0 shrinks it to nothing. LampA has the first
    // half second and LampB the second, and the keys at 1 s repeat those at 0 so that the loop
    // closes.
    AnimationClip clip;
    clip.name = "Blink";
    clip.loop = true;
    clip.setLength(1.0f);
    const glm::vec4 on(1.0f), off(0.0f);
    clip.key(TweenProperty::Scale, 0.0f, on, Ease::Linear, "LampA")
        .key(TweenProperty::Scale, 0.5f, off, Ease::Step, "LampA")
        .key(TweenProperty::Scale, 1.0f, on, Ease::Step, "LampA")
        .key(TweenProperty::Scale, 0.0f, off, Ease::Linear, "LampB")
        .key(TweenProperty::Scale, 0.5f, on, Ease::Step, "LampB")
        .key(TweenProperty::Scale, 1.0f, off, Ease::Step, "LampB");
    return clip;
}

void crossingSignAt(ObjectStore& store, Node& track, const std::string& name, const glm::vec3& position,
                    float yaw) {
    Object& sign = node(store, name, track, position, yaw);
    show(sign, crossingSign());
    auto lampMaterial = glowing({1.0f, 0.12f, 0.1f, 1.0f});
    for (const char* lamp : {"LampA", "LampB"}) {
        // The fifth character of the name picks the side: "LampA" goes to x = -0.26 and "LampB" to
        // 0.26. A rename has to keep that letter in place and match the names in crossingBlink().
        Object& l = node(store, lamp, sign.node(), {lamp[4] == 'A' ? -0.26f : 0.26f, 1.85f, 0.2f});
        show(l, crossingLamp(), lampMaterial);
    }
    // The animator sits on the sign itself, so the two signs of a crossing each drive their own
    // pair of lamps.
    auto* animator = sign.addComponent<Animator>();
    animator->addState("Blink", crossingBlink(), RandomAnim::kCycle);
    sign.addComponent<RandomAnim>()->animator = animator;
}

// Keys the same four limbs that walking() swings, all at zero, so the idle pose has the arms and
// legs hanging straight.
AnimationClip standing() {
    AnimationClip clip;
    clip.name = "Idle";
    for (const char* limb : {"LeftArm", "RightArm", "LeftLeg", "RightLeg"})
        clip.key(TweenProperty::Rotation, 0.0f, glm::vec4(0.0f), Ease::Linear, limb);
    return clip;
}

AnimationClip walking() {
    AnimationClip clip;
    clip.name = "Walk";
    clip.loop = true;
    struct Swing {
        const char* limb;
        float amplitude;
    };
    // Opposite signs make the gait: the left leg starts at 28 degrees while the right is at -28,
    // and each arm swings against the leg on its own side.
    const Swing swings[] = {
        {"LeftLeg", kLegSwing}, {"RightLeg", -kLegSwing}, {"LeftArm", -kArmSwing}, {"RightArm", kArmSwing}};
    // A limb goes from its amplitude to the opposite at 0.4 s and back at 0.8 s. First and last
    // keys are equal, which keeps the loop smooth.
    for (const Swing& s : swings) {
        const glm::vec4 forward(s.amplitude, 0.0f, 0.0f, 0.0f);
        clip.key(TweenProperty::Rotation, 0.0f, forward, Ease::Linear, s.limb)
            .key(TweenProperty::Rotation, kStride / 2, -forward, Ease::InOutSine, s.limb)
            .key(TweenProperty::Rotation, kStride, forward, Ease::InOutSine, s.limb);
    }
    return clip;
}

// One body part: the pivot is the point it turns about, in the walker's unscaled space, and swing
// and twist are the limits of its joint to the torso.
struct PartLayout {
    const char* name;
    BodyPart part;
    glm::vec3 pivot;
    float mass;
    float swing;
    float twist;
};

// The torso must stay first, because pedestrian() takes the first body as the one the others are
// jointed to; its own limits are therefore not read. The limb names must match the clips. The
// masses add up to 59.
constexpr PartLayout kParts[kBodyPartCount] = {
    {"Torso", BodyPart::Torso, {0.0f, 0.92f, 0.0f}, 30.0f, 0.0f, 0.0f},
    {"Head", BodyPart::Head, {0.0f, 1.52f, 0.0f}, 5.0f, 35.0f, 25.0f},
    {"LeftArm", BodyPart::LeftArm, {-0.29f, 1.46f, 0.0f}, 4.0f, 85.0f, 30.0f},
    {"RightArm", BodyPart::RightArm, {0.29f, 1.46f, 0.0f}, 4.0f, 85.0f, 30.0f},
    {"LeftLeg", BodyPart::LeftLeg, {-0.11f, 0.92f, 0.0f}, 8.0f, 55.0f, 15.0f},
    {"RightLeg", BodyPart::RightLeg, {0.11f, 0.92f, 0.0f}, 8.0f, 55.0f, 15.0f},
};

// Shapes are placed relative to the part's pivot. The torso box reaches from 0.92 up to 1.52,
// which is where the head's pivot sits.
Collider& partCollider(Object& o, BodyPart part) {
    switch (part) {
    case BodyPart::Torso: {
        auto* box = o.addComponent<BoxCollider>();
        box->setSize({0.44f, 0.6f, 0.25f});
        box->setCenter({0.0f, 0.3f, 0.0f});
        return *box;
    }
    case BodyPart::Head: {
        auto* head = o.addComponent<SphereCollider>();
        head->setRadius(0.15f);
        head->setCenter({0.0f, 0.19f, 0.0f});
        return *head;
    }
    case BodyPart::LeftArm:
    case BodyPart::RightArm:
    case BodyPart::LeftLeg:
    case BodyPart::RightLeg:
        break;
    }
    // Limbs hang down from their pivot, so the centre is half the height below it: a leg pivoted
    // at 0.92 with a height of 0.92 ends at the ground.
    const bool arm = part == BodyPart::LeftArm || part == BodyPart::RightArm;
    auto* limb = o.addComponent<CapsuleCollider>();
    limb->setRadius(arm ? 0.07f : 0.09f);
    limb->setHeight(arm ? 0.6f : 0.92f);
    limb->setCenter({0.0f, arm ? -0.3f : -0.46f, 0.0f});
    return *limb;
}

// Builds the bubble under the walker and leaves it hidden, with its first face already chosen.
// Both round images get a corner radius of half their side, which turns the square into a circle:
// 48 for 96, 31.68 for 63.36.
void emojiBubble(ObjectStore& store, EmojiRandomazer& emoji, Object& walker) {
    Object& bubble = node(store, "EmojiParent", walker.node());
    // The bubble's bottom sits over the pedestrian's head.
    auto* rect = bubble.addComponent<UiRect>();
    rect->sizeDelta = glm::vec2(kBubbleSize);
    rect->setPivot({0.5f, 1.0f});
    auto* anchor = bubble.addComponent<WorldAnchor>();
    anchor->target = &walker;
    anchor->worldOffset = {0.0f, 2.4f, 0.0f};
    auto* back = bubble.addComponent<Image>();
    back->sprite.cornerRadius = kBubbleSize / 2;
    back->raycastTarget = false;
    Object& disc = node(store, "EmojiDisc", bubble.node());
    disc.addComponent<UiRect>()->sizeDelta = glm::vec2(kBubbleSize * 0.66f);
    auto* dark = disc.addComponent<Image>();
    dark->sprite.cornerRadius = kBubbleSize * 0.33f;
    dark->color = {0.3f, 0.16f, 0.05f, 1.0f};
    dark->raycastTarget = false;
    Object& face = node(store, "MainSprite", bubble.node());
    face.addComponent<UiRect>()->sizeDelta = glm::vec2(kBubbleSize * 0.8f);
    auto* picture = face.addComponent<Image>();
    picture->color = {1.0f, 0.82f, 0.18f, 1.0f};
    picture->raycastTarget = false;
    emoji.EmojiParent = &bubble;
    emoji.MainSprite = picture;
    // The order here is the order of EmojiBox. The list must not become empty, since its front
    // element is read right after the loop.
    for (Icon icon : {Icon::EmojiSmile, Icon::EmojiLaugh, Icon::EmojiWow, Icon::EmojiAngry, Icon::EmojiScared,
                      Icon::EmojiCool, Icon::EmojiWink}) {
        Sprite sprite;
        sprite.icon = icon;
        emoji.EmojiBox.push_back(sprite);
    }
    picture->sprite = emoji.EmojiBox.front();
    bubble.setActive(false);
}

} // namespace

StaticCarController& obstacleCar(Object& car, bool startSignal) {
    auto& controller = *car.addComponent<StaticCarController>();
    controller.rb = car.addComponent<RigidBody>();
    controller.StartSignal = startSignal;
    return controller;
}

// The footprint is width in x and length in y, measured about the car's origin. Lamps are added
// front left, front right, rear left, rear right if +z is the nose and +x the right.
void signalLamps(ObjectStore& store, StaticCarController& car, glm::vec2 footprint, float top) {
    const auto lamp = signalLamp();
    const auto glow = signalGlow();
    const auto lampMaterial = glowing({1.0f, 0.62f, 0.08f, 1.0f});
    const auto glowMaterial = glowing({1.0f, 0.7f, 0.2f, 0.35f});
    // The insets keep the lamps inside the outline: a footprint of 1.8 by 4.0 puts them at x =
    // ±0.68 and z = ±1.8.
    const float x = footprint.x / 2 - 0.22f;
    const float z = footprint.y / 2 - 0.2f;
    int i = 0;
    for (float sz : {1.0f, -1.0f})
        for (float sx : {-1.0f, 1.0f}) {
            Object& o =
                node(store, "SignalLamp" + std::to_string(i++), car.node(), {sx * x, top + 0.02f, sz * z});
            show(o, lamp, lampMaterial);
            // The glow is a child of its lamp, so switching the lamp's object on or off takes the
            // glow with it.
            show(node(store, "Glow", o.node()), glow, glowMaterial);
            o.setActive(false);
            car.SignalLamp.emplace_back(&o);
        }
}

TrafficBarierScript& barrier(ObjectStore& store, Node& parent, const glm::vec3& position, float yaw,
                             float length, float timer) {
    Object& post = node(store, "Barrier", parent, position, yaw);
    post.setTag(tag::kStaticObstacle);
    show(post, barrierPost());
    auto* base = post.addComponent<BoxCollider>();
    base->setSize({0.4f, 1.2f, 0.4f});
    base->setCenter({0.0f, 0.6f, 0.0f});
    post.addComponent<BarrierController>();
    // The arm hangs from a separate pivot so that the swing turns it about the post and not about
    // its own middle, while the post stays still.
    Object& pivot = node(store, "Pivot", post.node(), {0.0f, kArmHeight, 0.0f});
    Object& arm = node(store, "Arm", pivot.node());
    arm.setTag(tag::kTraficBarier);
    show(arm, barrierArm(length));
    // Kinematic, because the animation decides where the arm is; forces and hits must not push it
    // off the pivot.
    auto* body = arm.addComponent<RigidBody>();
    body->setMass(15.0f);
    body->setKinematic(true);
    auto* armCollider = arm.addComponent<BoxCollider>();
    // The box runs from x = 0.2, the face of the post's own 0.4 wide box, to x = length. For a
    // length of 4 it is 3.8 wide and centred at 2.1.
    armCollider->setSize({length - 0.2f, 0.16f, 0.2f});
    armCollider->setCenter({0.1f + length / 2, 0.0f, 0.0f});
    auto* animator = post.addComponent<Animator>();
    animator->addState("Swing", barrierSwing(), TrafficBarierScript::kCycleOffset);
    auto& script = *post.addComponent<TrafficBarierScript>();
    script.Timer = timer;
    script.animator = animator;
    return script;
}

// Counts one gap per wagon and none after the engine. It has to agree with how train() spaces the
// cars, as the rails and the mass are derived from it.
float trainLength(int wagons) {
    return kEngineLength + static_cast<float>(wagons) * (kWagonLength + kCouplingGap);
}

TrainController& train(ObjectStore& store, Node& parent, const glm::vec3& position, float yaw, float length,
                       float speed, int wagons, float deckFrom, float deckTo) {
    Object& track = node(store, "Track", parent, position, yaw);
    const float total = trainLength(wagons);
    // The train's origin is its tail, so when the tail reaches Pos2 the engine's front is a full
    // train length further on. The rails are longer by that much to stay under it.
    show(node(store, "Rails", track.node()), rails(length + total));
    // Equal or reversed limits mean a track without a crossing: neither deck nor signs are made.
    if (deckTo > deckFrom) {
        show(node(store, "Crossing", track.node(), {0.0f, 0.0f, (deckFrom + deckTo) / 2}),
             crossingDeck(deckTo - deckFrom));
        // The signs stand beside the track near both edges of the crossing.
        const float inset = std::min(2.5f, (deckTo - deckFrom) / 4);
        // On a short deck the inset shrinks to a quarter of its length: from 10 to 18 it is 2, so
        // the signs stand at 12 and 16. Yaws of 90 and 270 turn both signs in towards the track.
        crossingSignAt(store, track.node(), "CrossingSign_0", {-2.4f, 0.0f, deckFrom + inset}, 90.0f);
        crossingSignAt(store, track.node(), "CrossingSign_1", {2.4f, 0.0f, deckTo - inset}, 270.0f);
    }
    Object& pos1 = node(store, "Pos1", track.node());
    Object& pos2 = node(store, "Pos2", track.node(), {0.0f, 0.0f, length});
    Object& trainObject = node(store, "Train", track.node());
    auto* body = trainObject.addComponent<RigidBody>();
    body->setMass(kTrainMassPerMetre * total);
    body->setUseGravity(false);
    // Height and all rotation are locked, so a collision can't tip or turn the train. Both
    // horizontal axes stay free because the track may have any yaw.
    body->setConstraints(RigidBody::kFreezePositionY | RigidBody::kFreezeRotationX |
                         RigidBody::kFreezeRotationY | RigidBody::kFreezeRotationZ);
    float z = 0.0f;
    // Cars are laid from the tail forwards, and the extra last pass, i equal to wagons, places the
    // engine at the head. With no wagons the engine alone stands at z = 0.
    for (int i = 0; i <= wagons; ++i) {
        const bool engine = i == wagons;
        const float carLength = engine ? kEngineLength : kWagonLength;
        Object& car = node(store, engine ? "Engine" : "Wagon_" + std::to_string(i), trainObject.node(),
                           {0.0f, 0.0f, z});
        show(car, engine ? trainEngine() : trainWagon());
        auto* collider = car.addComponent<BoxCollider>();
        collider->setSize({kTrainWidth, kTrainHeight, carLength});
        collider->setCenter({0.0f, kTrainFloor + kTrainHeight / 2, carLength / 2});
        z += carLength + kCouplingGap;
    }
    // Runs after the loop so that the wagons and the engine, which carry the colliders, get the
    // tag as well as their parent.
    tagTree(trainObject, tag::kStaticObstacle);
    auto& controller = *track.addComponent<TrainController>();
    controller.ObjectToMove = &trainObject;
    controller.ObjectRb = body;
    controller.Speed = speed;
    controller.Pos1 = &pos1;
    controller.Pos2 = &pos2;
    return controller;
}

KonusController& cone(ObjectStore& store, Node& parent, const glm::vec3& position) {
    Object& o = node(store, "Cone", parent, position);
    o.setTag(tag::kKonus);
    // The qualifier is needed: inside this namespace the plain name finds this builder and not the
    // model function.
    show(o, hazard_look::cone());
    auto* body = o.addComponent<RigidBody>();
    body->setMass(kConeMass);
    body->setAngularDrag(0.2f);
    o.addComponent<MeshCollider>()->setPoints(coneHull());
    auto& controller = *o.addComponent<KonusController>();
    controller.Rb = body;
    controller.MyNode = &o;
    return controller;
}

Object& barricade(ObjectStore& store, Node& parent, const glm::vec3& position, float yaw, float width) {
    Object& o = node(store, "Barricade", parent, position, yaw);
    o.setTag(tag::kBarrier);
    show(o, hazard_look::barricade(width));
    o.addComponent<RigidBody>()->setMass(kBarricadeMass);
    auto* collider = o.addComponent<BoxCollider>();
    collider->setSize({width, 1.0f, 0.5f});
    collider->setCenter({0.0f, 0.5f, 0.0f});
    o.addComponent<BarrierController>();
    return o;
}

// The end points are siblings of the walker and not its children, so they stay put while it moves
// between them.
CharacterMoover& pedestrian(ObjectStore& store, Node& parent, const glm::vec3& from, const glm::vec3& to,
                            float speed) {
    Object& group = node(store, "Pedestrian", parent);
    Object& pos1 = node(store, "Pos1", group.node(), from);
    Object& pos2 = node(store, "Pos2", group.node(), to);
    const glm::vec3 way = to - from;
    // Zero yaw faces +z, hence x before z: a way of (3, 0, 0) gives 90 degrees. A height
    // difference is ignored, and equal end points give a yaw of 0.
    const float yaw = glm::degrees(std::atan2(way.x, way.z));
    Object& walker = node(store, "Walker", group.node(), from, yaw);
    // The parts below are children of the walker, so their offsets grow with it: a hip pivot at
    // 0.92 ends up 1.472 above the walker's origin.
    walker.node().setLocalScale(glm::vec3(kPedestrianScale));
    walker.setTag(tag::kCharacter);
    auto& mover = *walker.addComponent<CharacterMoover>();
    mover.ObjectToMove = &walker;
    mover.Pos1 = &pos1;
    mover.Pos2 = &pos2;
    mover.Speed = speed;
    mover.MainBody = walker.addComponent<RigidBody>();
    mover.MainBody->setKinematic(true);
    auto* main = walker.addComponent<CapsuleCollider>();
    main->setRadius(0.3f);
    main->setHeight(1.85f);
    // Half the height, which stands the capsule on the walker's origin instead of sinking it into
    // the ground.
    main->setCenter({0.0f, 0.925f, 0.0f});
    mover.MainCollider = main;

    RigidBody* torso = nullptr;
    // Meshes, bodies and colliders are appended once per part, so the same index in the three
    // lists means the same part; index 1 is the head.
    for (const PartLayout& layout : kParts) {
        Object& part = node(store, layout.name, walker.node(), layout.pivot);
        part.setTag(tag::kCharacter);
        // Dresses the walker in the first outfit to begin with, so outfits() must hold at least
        // one.
        mover.SkinnedMeshes.emplace_back(&show(part, bodyPart(layout.part, outfits().front())));
        auto* body = part.addComponent<RigidBody>();
        body->setMass(layout.mass);
        // The part bodies start kinematic so that the walk animation holds them in place and the
        // joints don't let them drop.
        body->setKinematic(true);
        body->setAngularDrag(0.3f);
        mover.rb_Box.emplace_back(body);
        mover.col_Box.emplace_back(&partCollider(part, layout.part));
        // The first pass only records the torso and skips the joint, as it has nothing to hang
        // from.
        if (!torso) {
            torso = body;
            continue;
        }
        auto* joint = part.addComponent<Joint>();
        joint->connectedBody = torso;
        joint->swingLimit = layout.swing;
        joint->twistLimit = layout.twist;
        // The axis points along the part away from its pivot: up for the head, down for arms and
        // legs.
        joint->axis =
            layout.part == BodyPart::Head ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, -1.0f, 0.0f);
    }
    // The parts of a look follow the order of kParts, the same as SkinnedMeshes, so a look can be
    // put on index by index.
    for (const Outfit& outfit : outfits()) {
        PeopleType look;
        for (const PartLayout& layout : kParts)
            look.parts.push_back(bodyPart(layout.part, outfit));
        mover.PeopleTypes.push_back(std::move(look));
    }

    auto* animator = walker.addComponent<Animator>();
    animator->addState("Idle", standing());
    animator->addState("Walk", walking(), CharacterMoover::kCycle);
    // This is the only transition added: the flag takes the walker from Idle to Walk, and no way
    // back is set up here.
    animator->addTransition("Idle", "Walk", CharacterMoover::kMove, true);
    mover.animator = animator;

    auto& emoji = *walker.addComponent<EmojiRandomazer>();
    emoji.characterMoover = &mover;
    emojiBubble(store, emoji, walker);
    return mover;
}

CarCircleDrifter& circleRig(ObjectStore& store, Node& parent, const glm::vec3& centre, float yaw,
                            float radius, float speed, float rotateSpeed) {
    Object& group = node(store, "CircleRig", parent, centre, yaw);
    Object& pivot = node(store, "Rotater", group.node());
    // Zero counts as a positive turn, so the rig still gets a definite heading.
    const float turn = rotateSpeed >= 0.0f ? 1.0f : -1.0f;
    // A positive turn carries the follower from +x towards -z.
    Object& follower =
        node(store, "RotateFollower", pivot.node(), {radius, 0.0f, 0.0f}, turn > 0.0f ? 180.0f : 0.0f);
    // A child of the follower, so it shares its position but can hold a heading of its own.
    Object& lookFollower = node(store, "LookAtFollower", follower.node());
    // The nose aims ahead and inside the circle, so the car slides round sideways.
    const float ahead = glm::radians(40.0f) * turn;
    const float inner = radius * 0.7f;
    // With a radius of 10 and a positive turn the point is about (5.36, 0, -4.50). Seen from the
    // follower at (10, 0, 0), that is some 46 degrees inwards from its -z heading. A negative turn
    // mirrors it in z.
    Object& look =
        node(store, "LookAtNode", pivot.node(), {inner * std::cos(ahead), 0.0f, -inner * std::sin(ahead)});
    // Needs the look-at node in place first. Both nodes hang under the pivot, so turning the pivot
    // keeps the angle between them.
    lookFollower.node().lookAt(look.node().position());
    auto& drifter = *group.addComponent<CarCircleDrifter>();
    drifter.Rotater = &pivot;
    drifter.RotateFollower = &follower;
    drifter.LookAtNode = &look;
    drifter.LookAtFollower = &lookFollower;
    drifter.RotateSpeed = rotateSpeed;
    drifter.RbGane = speed;
    drifter.GaneSpeed = 0.02f;
    // Carries the sign of the turn, so the correction has the same direction as RotateSpeed.
    drifter.RotateFixSpeed = 0.0025f * turn;
    return drifter;
}

// Position and rotation come from different nodes: the follower gives the place on the circle, its
// child the sideways heading. Either one falls back to the rig's own pose if its reference is
// empty.
void carPose(const CarCircleDrifter& rig, glm::vec3& position, glm::quat& rotation) {
    position = rig.RotateFollower ? rig.RotateFollower->node().position() : rig.node().position();
    rotation = rig.LookAtFollower ? rig.LookAtFollower->node().rotation() : rig.node().rotation();
}

BonusPickup& bonusPickup(ObjectStore& store, Node& parent, BonusKind kind, const glm::vec3& spot) {
    Object& o = node(store, kind == BonusKind::Energy ? "EnergyPickup" : "FuelPickup", parent, spot);
    auto* zone = o.addComponent<BoxCollider>();
    zone->setTrigger(true);
    zone->setSize({1.6f, 2.0f, 2.0f});
    // Half the height, so the zone reaches from the spot up to 2.0.
    zone->setCenter({0.0f, 1.0f, 0.0f});
    // The model is a separate child so that its spin does not turn the trigger box around with it.
    Object& model = node(store, "Model", o.node(), {0.0f, 1.1f, 0.0f});
    show(model, kind == BonusKind::Energy ? energyPickup() : fuelPickup());
    model.addComponent<Rotater>()->y = 3.0f;
    auto& pickup = *o.addComponent<BonusPickup>();
    pickup.Model = &model;
    return pickup;
}

Object& bonusEffect(ObjectStore& store, Node* parent, BonusKind kind) {
    // Created through the store directly because the parent may be null here, which node() can't
    // take.
    Object& root = *store.createObject(kind == BonusKind::Energy ? "EnergyEffect" : "FuelEffect", parent);
    Object& icon = node(store, "Icon", root.node(), {0.0f, 1.0f, 0.0f});
    show(icon, kind == BonusKind::Energy ? energyPickup() : fuelPickup());
    icon.addComponent<Rotater>()->y = 12.0f;
    Object& burst = node(store, "Burst", root.node(), {0.0f, 2.4f, 0.0f});
    auto& sparks = *burst.addComponent<ParticleSystem>();
    // No steady stream: the sparks come from the one burst of 48, which stays under the limit of
    // 64.
    sparks.rate = 0.0f;
    sparks.burstOnEnable = 48;
    sparks.maxParticles = 64;
    sparks.lifetime = 0.9f;
    sparks.startSize = 0.5f;
    sparks.endSize = 0.1f;
    sparks.startColor =
        kind == BonusKind::Energy ? glm::vec4(0.4f, 0.85f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.6f, 0.15f, 1.0f);
    sparks.endColor = {1.0f, 1.0f, 0.8f, 0.0f};
    sparks.velocity = {0.0f, 2.0f, 0.0f};
    sparks.velocitySpread = 4.0f;
    sparks.gravity = {0.0f, -5.0f, 0.0f};
    // Kept inactive so that the burst waits; it fires when the object is enabled at the top of the
    // hop.
    burst.setActive(false);
    // The pickup hops up, pops at the top of the hop and shrinks away.
    AnimationClip hop;
    hop.name = "Hop";
    // Starts at the icon's own height of 1.0 and ends at 2.4, the height of the burst. Change them
    // together or the sparks appear away from the icon.
    hop.tween(TweenProperty::Position, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 2.4f, 0.0f, 0.0f}, 0.0f, 0.35f,
              Ease::OutQuad, "Icon");
    // Grows from 0.6 to 1.5 during the climb, holds until 0.6 s and is gone at 1 s.
    hop.key(TweenProperty::Scale, 0.0f, glm::vec4(0.6f), Ease::Linear, "Icon")
        .key(TweenProperty::Scale, 0.35f, glm::vec4(1.5f), Ease::OutBack, "Icon")
        .key(TweenProperty::Scale, 0.6f, glm::vec4(1.5f), Ease::Linear, "Icon")
        .key(TweenProperty::Scale, 1.0f, glm::vec4(0.0f), Ease::InQuad, "Icon");
    // Must match the end of the climb at 0.35 s; the manager below holds the burst object that
    // this event is meant to show.
    hop.event(0.35f, EventAnimManager::kShowEvent);
    auto* animator = root.addComponent<Animator>();
    animator->addState("Hop", hop);
    root.addComponent<EventAnimManager>()->Object = &burst;
    return root;
}

} // namespace tv::hazard_rig
