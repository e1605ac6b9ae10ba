#pragma once
// One player car: a physics body with four wheels, tyre smoke, skid trails,
// a praise popup for close passes and a parking sparkle. Its contacts turn
// into the follower's crashes by the other object's tag: moving or movable
// hazards are dynamic crashes (the car slides on), static obstacles and
// cars are static ones (the follower stops). Parked, it stays in the level
// as an obstacle tagged "StaticCar".

#include "common/Vocabulary.h"
#include "platform/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class BoxCollider;
enum class CrashKind;
class CarVisualController;
class Label;
class ParticleSystem;
class PathFolower;
class RigidBody;
class TrailRenderer;
class WheelCollider;

class CarController final : public ComponentOf<CarController> {
public:
    // Praise needs more than this speed, units per second.
    static constexpr float kWowMinSpeed = 15.0f;
    static constexpr float kWowDelay = 0.1f;

    // Skid trails; entries 0 and 1 stay on the ground when a car is hidden.
    std::vector<Ref<TrailRenderer>> Trails;
    std::vector<Ref<ParticleSystem>> WheelParticles;
    // Visual wheels, one per physics wheel, same order.
    std::vector<Ref<Object>> wheelsNodes;
    std::vector<Ref<WheelCollider>> wheelColliders;
    Ref<PathFolower> pathFolower;
    Ref<RigidBody> MyBody;
    // Carries a label and a WorldAnchor that keeps it over its spot on screen.
    Ref<Object> WowEffectObject;
    Ref<Object> effectParent;
    std::vector<std::string> WowEffects;
    Ref<Label> EffectTxt;
    Ref<Object> ParkingEffect;
    Ref<BoxCollider> TriggerCollider;
    Ref<CarVisualController> carVisualController;
    float RbRoadMapGane = 52.0f;
    float Speed = 0.0f;
    bool IsPlayerCar = false;
    float ProbkaIEGane = 13.6f;
    Ref<Object> CollisionNode;
    bool IsMove = false;
    bool WowEffectBool = false;
    // The camera the popup is shown to.
    Ref<Object> CameraNode;
    // Drag of the body while nobody drives it: a queue push of ProbkaIEGane
    // rolls about 6.5 units before the car stands again.
    float RestDrag = 0.87f;
    // Slower than this (units per second) for half a second, a car nobody
    // drives falls asleep.
    float RestSleepThreshold = 0.01f;

    const std::vector<Ref<TrailRenderer>>& trails() const { return Trails; }
    const std::vector<Ref<ParticleSystem>>& wheelParticles() const { return WheelParticles; }
    float rbRoadMapGane() const { return RbRoadMapGane; }

    // Makes the car a waiting player car driven by newPathFollower.
    void Initialization(PathFolower* newPathFollower, Object* newCameraNode, Object* newEffectParent);
    // For display cars: no near-miss zone, no smoke, no trails.
    void DisableNotGamePlayedElements();
    void SetupSkin(int32_t Index);
    void SetupLamp(int32_t Index);
    // While driven: the body runs along Player's forward at newSpeed (units
    // per second) and turns to Rotate's rotation.
    void MoveVoid(const Object* Player, float newSpeed, const Object* Rotate);
    void ParkingEffectVoid(Object* NewParent, const glm::vec3& newPos);
    void SetWheelParticles(bool State);
    void SetTrails(bool State);
    void Clear();
    // One push forward that rolls a queued car up to the start spot.
    void SetProbkaPosition();
    // Leaves the player: a parked obstacle under NewParent; hidden (its
    // first two trails left behind) unless EnabledObject.
    void DropCar(Object* NewParent, bool EnabledObject);
    // Back to a waiting player car under NewParent at newPosition.
    void RevertCar(Object* NewParent, const glm::vec3& newPosition);
    // Requests the one praise popup of the car's life at npos.
    void WowEffect(const glm::vec3& npos);

    void physicsStep(float dt) override;
    void onContactBegin(const Collision& collision) override;
    void onTriggerEnter(const Collision& collision) override;
    unsigned phases() const override { return kPhysicsStep; }
    // Last in the drive chain: the body reacts to this step's push.
    int stepOrder() const override { return step_order::kCarBodies; }

private:
    Routine WowEffectIe(glm::vec3 npos);
    void crash(CrashKind kind);
    // A velocity with the body's own vertical speed in place of run's.
    glm::vec3 overGround(const glm::vec3& run) const;
    void moveTrail(size_t index, Node* parent);

    // Where trails 0 and 1 sat on the car before a hidden drop.
    glm::vec3 trailLocal_[2]{};
    glm::quat trailRotation_[2]{};
};

} // namespace tv
