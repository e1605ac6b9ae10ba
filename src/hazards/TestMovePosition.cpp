/*
 * Hands the body its target's position while IsMove holds; touching a static obstacle clears the
 * flag, and later steps then do nothing.
 */
#include "hazards/TestMovePosition.h"

#include "common/Vocabulary.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"

namespace tv {

void TestMovePosition::physicsStep(float /*dt*/) {
    if (IsMove && body && MovePos)
        body->movePosition(MovePos->node().position());
}

void TestMovePosition::onContactBegin(const Collision& collision) {
    if (tagOf(collision.otherTag) == Tag::StaticObstacle)
        IsMove = false;
}

} // namespace tv
