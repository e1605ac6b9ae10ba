/*
 * Runs a player car between its path follower and the physics engine. Initialization makes it a
 * waiting car, MoveVoid pushes the body while IsMove holds, and physicsStep sets the resting drag
 * and copies wheel poses to the visible wheels. Contacts and trigger zones are looked up by tag: a
 * contact can report a crash to the follower and clear IsMove, which also cancels a praise popup
 * still waiting to appear. DropCar turns the car into an obstacle and RevertCar undoes that,
 * sharing the saved trail poses.
 */
#include "driving/CarController.h"

#include "common/ScreenKit.h"
#include "driving/CarContacts.h"
#include "driving/CarVisualController.h"
#include "driving/PathFolower.h"
#include "hazards/CharacterMoover.h"
#include "hazards/EmojiRandomazer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Random.h"
#include "platform/ui/Label.h"

#include <glm/geometric.hpp>

#include <limits>

namespace tv {

namespace {

// How long a shown praise popup stays up.
constexpr float kWowShowTime = 1.2f;
// The popup's text after a crash.
constexpr const char* kCrashText = "Ouch!";

// The point of the object's solid colliders nearest to p; its position when
// it has none.
glm::vec3 nearestPointOf(const Object& other, const glm::vec3& p) {
    // This starting value is returned when the object has no colliders or only triggers.
    glm::vec3 best = other.node().position();
    float bestDistance = std::numeric_limits<float>::max();
    for (const Collider* collider : other.getComponentsInChildren<Collider>()) {
        // The near-miss zone is itself a trigger, and counting it would place the popup on the
        // zone instead of on the solid object.
        if (collider->isTrigger())
            continue;
        const glm::vec3 q = collider->closestPoint(p);
        const float d = glm::distance(q, p);
        // With solid colliders 3 and 1.5 units away, the second replaces the first; at equal
        // distances the one found first stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

} // namespace

void CarController::Initialization(PathFolower* newPathFollower, Object* newCameraNode,
                                   Object* newEffectParent) {
    effectParent = newEffectParent;
    CameraNode = newCameraNode;
    if (WowEffectObject)
        EffectTxt = WowEffectObject->getComponentInChildren<Label>(true);
    if (EffectTxt && !WowEffects.empty()) {
        // A car outside a world has no random service and takes the first text of the list.
        Random* random = world() ? engine().services().random : nullptr;
        const int count = static_cast<int>(WowEffects.size());
        const int index = random ? random->range(0, count) : 0;
        EffectTxt->setText(WowEffects[static_cast<size_t>(index)]);
    }
    object().setTag(tag::kPlayerCar);
    SetTrails(false);
    SetWheelParticles(false);
    Clear();
    // With a null follower the car still works, but a crash then only plays its sound.
    pathFolower = newPathFollower;
    if (MyBody)
        MyBody->setCenterOfMass(glm::vec3(0.0f));
    IsPlayerCar = true;
}

void CarController::DisableNotGamePlayedElements() {
    if (TriggerCollider)
        TriggerCollider->setEnabled(false);
    SetTrails(false);
    SetWheelParticles(false);
    // A display car stands where the menu puts it.
    if (MyBody)
        MyBody->setKinematic(true);
}

void CarController::SetupSkin(int32_t Index) {
    if (carVisualController)
        carVisualController->SetupSkin(Index);
}

void CarController::SetupLamp(int32_t Index) {
    if (carVisualController)
        carVisualController->SetupLamp(Index);
}

void CarController::MoveVoid(const Object* Player, float newSpeed, const Object* Rotate) {
    // Speed is stored even when the car is not driven or has no body, because the popup check
    // reads it later.
    Speed = newSpeed;
    if (!IsMove || !MyBody)
        return;
    // With forward (0, 0, 1), speed 20 and a body falling at 0.5, the velocity becomes (0, -0.5,
    // 20). A null Player leaves the velocity alone, just as a null Rotate leaves the turn alone.
    if (Player)
        MyBody->setVelocity(overGround(Player->node().forward() * Speed));
    if (Rotate) {
        MyBody->moveRotation(Rotate->node().rotation());
        // Spin picked up from a contact would otherwise keep turning the body away from the
        // rotation asked for.
        MyBody->setAngularVelocity(glm::vec3(0.0f));
    }
}

glm::vec3 CarController::overGround(const glm::vec3& run) const {
    // The push sets the run over the ground and leaves the height to the
    // wheels: a vertical speed written every step would wipe out the
    // springs' push of the step before while gravity's pull stays, and the
    // body would sink onto its floor.
    return {run.x, MyBody->velocity().y, run.z};
}

void CarController::ParkingEffectVoid(Object* NewParent, const glm::vec3& newPos) {
    if (!ParkingEffect)
        return;
    ParkingEffect->node().setParent(NewParent ? &NewParent->node() : nullptr);
    ParkingEffect->node().setPosition(newPos);
    ParkingEffect->setActive(true);
}

void CarController::SetWheelParticles(bool State) {
    for (const Ref<ParticleSystem>& smoke : WheelParticles) {
        if (!smoke)
            continue;
        if (State)
            smoke->play();
        else
            smoke->stop();
    }
}

void CarController::SetTrails(bool State) {
    for (const Ref<TrailRenderer>& trail : Trails)
        if (trail)
            trail->setEmitting(State);
}

void CarController::Clear() {
    for (const Ref<TrailRenderer>& trail : Trails)
        if (trail)
            trail->clear();
    for (const Ref<ParticleSystem>& smoke : WheelParticles)
        if (smoke)
            smoke->clear();
}

void CarController::SetProbkaPosition() {
    if (!MyBody)
        return;
    MyBody->setVelocity(node().forward() * ProbkaIEGane);
    // A car standing in the queue may have fallen asleep, so it is woken for the push to take
    // effect. IsMove stays as it is, so a waiting car rolls out under RestDrag.
    MyBody->wakeUp();
}

void CarController::DropCar(Object* NewParent, bool EnabledObject) {
    Node* parent = NewParent ? &NewParent->node() : nullptr;
    node().setParent(parent);
    // From here on onContactBegin ignores whatever bumps into this car.
    IsPlayerCar = false;
    IsMove = false;
    if (MyBody)
        MyBody->setVelocity(glm::vec3(0.0f));
    object().setTag(tag::kStaticCar);
    if (EnabledObject)
        return;
    // The trails must leave the car before it is deactivated, since an inactive parent would hide
    // them too.
    for (size_t i = 0; i < 2 && i < Trails.size(); ++i)
        moveTrail(i, parent);
    object().setActive(false);
}

void CarController::RevertCar(Object* NewParent, const glm::vec3& newPosition) {
    for (size_t i = 0; i < 2 && i < Trails.size(); ++i) {
        TrailRenderer* trail = Trails[i].get();
        // A trail still directly under the car was never moved away, so its pose is left
        // untouched.
        if (!trail || trail->node().parent() == &node())
            continue;
        trail->node().setParent(&node(), false);
        trail->node().setLocalPosition(trailLocal_[i]);
        trail->node().setLocalRotation(trailRotation_[i]);
    }
    node().setParent(NewParent ? &NewParent->node() : nullptr);
    node().setSiblingIndex(0);
    node().setLocalPosition(newPosition);
    node().setLocalEulerAngles(glm::vec3(0.0f));
    IsPlayerCar = true;
    object().setTag(tag::kPlayerCar);
    object().setActive(true);
}

void CarController::moveTrail(size_t index, Node* parent) {
    TrailRenderer* trail = Trails[index].get();
    if (!trail || trail->node().parent() != &node())
        return;
    // The local pose has to be read before the parent changes, because afterwards it would be
    // relative to the new parent.
    trailLocal_[index] = trail->node().localPosition();
    trailRotation_[index] = trail->node().localRotation();
    trail->node().setParent(parent);
}

void CarController::WowEffect(const glm::vec3& npos) {
    if (WowEffectBool)
        return;
    // The flag is set before the delay, so several zones entered at once start one routine; a
    // request that later fails its check still uses up the popup.
    WowEffectBool = true;
    startRoutine("WowEffectIe", WowEffectIe(npos));
}

// The position is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine CarController::WowEffectIe(glm::vec3 npos) {
    co_await WaitSeconds{kWowDelay};
    // Checked after the delay, so a crash within that 0.1 seconds that stops the car suppresses
    // the praise. A speed of exactly 15 is not enough.
    if (!IsMove || Speed <= kWowMinSpeed || !WowEffectObject)
        co_return;
    Object& popup = *WowEffectObject;
    popup.node().setParent(effectParent ? &effectParent->node() : nullptr);
    popup.node().setPosition(npos);
    popup.setActive(true);
    co_await WaitSeconds{kWowShowTime};
    // The popup may have been destroyed during the wait, so the reference is tested again.
    if (WowEffectObject)
        WowEffectObject->setActive(false);
}

void CarController::physicsStep(float /*dt*/) {
    if (!MyBody || MyBody->isKinematic())
        return;
    // A driven body has its velocity set every step; left alone it rolls out.
    const float drag = IsMove ? 0.0f : RestDrag;
    if (MyBody->drag() != drag)
        MyBody->setDrag(drag);
    // Queued, waiting for the release or parked, a car that stands still
    // sleeps: its wheels need no work until it drives or is bumped.
    MyBody->setSleepThreshold(IsMove ? 0.0f : RestSleepThreshold);
    // Drag and sleep threshold are set above this exit, so they follow IsMove even while the body
    // sleeps.
    if (MyBody->isSleeping())
        return;
    // Wheels pair up by index; a surplus entry in either list, or a pair with a missing half, is
    // skipped.
    for (size_t i = 0; i < wheelsNodes.size() && i < wheelColliders.size(); ++i) {
        if (!wheelsNodes[i] || !wheelColliders[i])
            continue;
        glm::vec3 position;
        glm::quat rotation;
        wheelColliders[i]->getWorldPose(position, rotation);
        wheelsNodes[i]->node().setPositionAndRotation(position, rotation);
    }
}

// Any kind other than Dynamic is handled as Static, so callers must filter out None first.
void CarController::crash(CrashKind kind) {
    // Cones, barrier arms and people knock; parked cars and fixed obstacles crash.
    playSound(*this, kind == CrashKind::Dynamic ? sounds::kBump : sounds::kCrash);
    if (!pathFolower)
        return;
    if (kind == CrashKind::Dynamic)
        pathFolower->DinamycLose();
    else
        pathFolower->StaticLose();
}

void CarController::onContactBegin(const Collision& collision) {
    // The test is IsPlayerCar and not IsMove, so a waiting player car can also be crashed into.
    if (!IsPlayerCar || !collision.other)
        return;
    Object& other = *collision.other;
    // Recorded for every contact of a player car, including those whose tag has no reaction.
    CollisionNode = &other;
    const ContactReaction* reaction = contactReaction(tagOf(other.tag()));
    if (!reaction || reaction->crash == CrashKind::None)
        return;
    // The pedestrian falls first, so the crash finds it down.
    if (reaction->effect == ContactEffect::KnocksDown)
        if (CharacterMoover* pedestrian = other.getComponentInParent<CharacterMoover>())
            pedestrian->Hit();
    crash(reaction->crash);
    if (reaction->stopsCar)
        IsMove = false;
    if (reaction->effect == ContactEffect::FallsFree) {
        Node* parent = other.node().parent();
        // The object moves up to its grandparent, or to no parent at all, so that the former
        // parent no longer carries it once its body turns dynamic.
        other.node().setParent(parent ? parent->parent() : nullptr);
        if (RigidBody* body = other.getComponent<RigidBody>())
            body->setKinematic(false);
    }
    // Changing the tag does not affect the reaction in use, which points into the constant table.
    if (reaction->untagsOther)
        other.setTag(tag::kUntagged);
    // A praise popup that is already on screen changes to this text at once.
    if (EffectTxt)
        EffectTxt->setText(kCrashText);
}

void CarController::onTriggerEnter(const Collision& collision) {
    // Near misses count only while the car is driven, so a queued or crashed car earns no
    // reaction.
    if (!IsMove || !collision.other)
        return;
    const Object& other = *collision.other;
    const ContactReaction* reaction = contactReaction(tagOf(other.tag()));
    if (!reaction)
        return;
    if (reaction->nearMiss == NearMiss::Emoji) {
        if (EmojiRandomazer* emoji = other.getComponent<EmojiRandomazer>())
            emoji->CheckEffect();
    } else if (reaction->nearMiss == NearMiss::Praise) {
        WowEffect(nearestPointOf(other, node().position()));
    }
}

} // namespace tv
