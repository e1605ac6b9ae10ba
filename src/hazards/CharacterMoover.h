#pragma once
// A pedestrian that walks in a straight line from Pos1 to Pos2, starts again
// from Pos1, and falls as a ragdoll when a car hits it. While it walks its
// ragdoll parts are kinematic with their colliders off and one main collider
// stands for the whole body; a hit hands the parts to physics for good.

#include "platform/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class Animator;
class Collider;
class Mesh;
class MeshRenderer;
class RigidBody;

// One look of a pedestrian: a mesh for each of its painted parts, in the
// order of CharacterMoover::SkinnedMeshes.
struct PeopleType {
    std::vector<std::shared_ptr<Mesh>> parts;
};

class CharacterMoover final : public ComponentOf<CharacterMoover> {
public:
    // Closer than this to Pos2 the walk starts again.
    static constexpr float kArrival = 0.1f;
    // The walk animation's cycle offset float and walking flag.
    static constexpr const char* kCycle = "Cycle";
    static constexpr const char* kMove = "Move";

    Ref<Animator> animator;
    // The ragdoll's parts and their colliders, same order.
    std::vector<Ref<RigidBody>> rb_Box;
    std::vector<Ref<Collider>> col_Box;
    // Used while walking.
    Ref<RigidBody> MainBody;
    Ref<Collider> MainCollider;
    Ref<Object> ObjectToMove;
    Ref<Object> Pos1;
    Ref<Object> Pos2;
    // Walk distance per physics step, world units.
    float Speed = 0.0f;
    // The painted parts that take a look from PeopleTypes.
    std::vector<Ref<MeshRenderer>> SkinnedMeshes;
    std::vector<PeopleType> PeopleTypes;
    // The look drawn; -1 before.
    int32_t LookIndex = -1;
    bool IsMove = false;

    bool isMove() const { return IsMove; }

    // Knocked down by a car: the ragdoll falls under physics and stays down.
    void Hit();

    void onCreate() override;
    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }
};

} // namespace tv
