/*
 * Moves a pedestrian by placing its node directly, with no forces, until Hit() clears IsMove and
 * swaps the animated body for the ragdoll. onCreate picks a look, puts the parts in their walking
 * state and only then allows steps.
 */
#include "hazards/CharacterMoover.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Random.h"
#include "platform/ui/Animator.h"

#include <glm/geometric.hpp>

namespace tv {

void CharacterMoover::onCreate() {
    Random* random = engine().services().random;
    if (!PeopleTypes.empty()) {
        const int count = static_cast<int>(PeopleTypes.size());
        LookIndex = random ? random->range(0, count) : 0;
        const PeopleType& look = PeopleTypes[static_cast<size_t>(LookIndex)];
        for (size_t i = 0; i < SkinnedMeshes.size() && i < look.parts.size(); ++i)
            if (SkinnedMeshes[i])
                SkinnedMeshes[i]->mesh = look.parts[i];
    }
    if (animator) {
        // A random cycle offset keeps pedestrians that share a clip from walking in step.
        animator->SetFloat(kCycle, random ? random->range(0.0f, 1.0f) : 0.0f);
        animator->SetBool(kMove, true);
    }
    for (const Ref<RigidBody>& part : rb_Box)
        if (part)
            part->setKinematic(true);
    for (const Ref<Collider>& collider : col_Box)
        if (collider)
            collider->setEnabled(false);
    IsMove = true;
}

void CharacterMoover::physicsStep(float /*dt*/) {
    if (!IsMove || !ObjectToMove || !Pos1 || !Pos2)
        return;
    Node& walker = ObjectToMove->node();
    const glm::vec3 at = walker.position();
    const glm::vec3 target = Pos2->node().position();
    // Steps are cut short at the target, so the walker can't overshoot. With Speed 0.3 and 0.5
    // left, it moves to 0.2, then onto Pos2, then back to Pos1. The division is reached only when
    // left is above kArrival, so never with zero.
    const float left = glm::distance(at, target);
    if (left > kArrival)
        walker.setPosition(left <= Speed ? target : at + (target - at) / left * Speed);
    else
        walker.setPosition(Pos1->node().position());
}

void CharacterMoover::Hit() {
    // The animator goes off first, since it would otherwise keep posing the parts that physics is
    // about to move.
    if (animator)
        animator->setEnabled(false);
    if (MainCollider)
        MainCollider->setEnabled(false);
    if (MainBody)
        MainBody->setKinematic(true);
    for (const Ref<RigidBody>& part : rb_Box)
        if (part)
            part->setKinematic(false);
    for (const Ref<Collider>& collider : col_Box)
        if (collider)
            collider->setEnabled(true);
    IsMove = false;
}

} // namespace tv
