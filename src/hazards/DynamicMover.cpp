/*
 * Runs the lane as a loop: a step drives the shown car by its velocity until it passes Pos2, then
 * chooseObject() swaps cars and the new one is put at Pos1. ObjectIndex ties the parallel lists
 * together, so cars, bodies and controllers have to keep the same order.
 */
#include "hazards/DynamicMover.h"

#include "hazards/BodyDrive.h"
#include "hazards/StaticCarController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/Random.h"

namespace tv {

int32_t DynamicMover::draw(int32_t count) const {
    Random* random = engine().services().random;
    return random ? random->range(0, count) : 0;
}

void DynamicMover::chooseObject() {
    const auto count = static_cast<int32_t>(ObjectToMove.size());
    for (const Ref<Object>& car : ObjectToMove)
        if (car)
            car->setActive(false);
    // A lane of one car has no other to choose; the loader refuses such lanes.
    if (count < 2)
        return;
    int32_t next = draw(count);
    while (next == ObjectIndex)
        next = draw(count);
    ObjectIndex = next;
    if (Object* car = ObjectToMove[static_cast<size_t>(ObjectIndex)].get())
        car->setActive(true);
}

void DynamicMover::onCreate() {
    if (ObjectToMove.empty() || !ObjectToMove.front())
        return;
    // All cars line up on the first car's x and z but keep their own height, as their models may
    // sit differently.
    const glm::vec3 first = ObjectToMove.front()->node().position();
    for (size_t i = 0; i < ObjectToMove.size(); ++i) {
        if (Object* car = ObjectToMove[i].get())
            car->node().setPosition({first.x, car->node().position().y, first.z});
        if (i < staticCarControllers.size() && staticCarControllers[i])
            staticCarControllers[i]->IsMoveObject(dynamicMover.get());
    }
    // This draw only names the car that chooseObject() must pass over. Left at its default of 0,
    // the first car could never open the lane.
    ObjectIndex = draw(static_cast<int32_t>(ObjectToMove.size()));
    chooseObject();
    IsMove = true;
}

void DynamicMover::physicsStep(float /*dt*/) {
    if (!IsMove || !Pos1 || !Pos2 || ObjectIndex < 0 ||
        static_cast<size_t>(ObjectIndex) >= ObjectToMove.size())
        return;
    const auto index = static_cast<size_t>(ObjectIndex);
    Object* car = ObjectToMove[index].get();
    if (!car)
        return;
    Node& node = car->node();
    // Arrival is judged on local z alone, so Pos2 has to lie towards greater z and share the cars'
    // parent space.
    if (node.localPosition().z < Pos2->node().localPosition().z) {
        // Clearing the rotation every step undoes any swerve or tilt and keeps forward pointing
        // down the lane.
        node.setLocalEulerAngles(glm::vec3(0.0f));
        if (index < ObjectRb.size() && ObjectRb[index])
            driveBody(*ObjectRb[index], node.forward() * Speed);
        return;
    }
    chooseObject();
    // ObjectIndex has changed, so the car is looked up again; the old pointer is the one just
    // hidden.
    if (Object* next = ObjectToMove[static_cast<size_t>(ObjectIndex)].get()) {
        const glm::vec3 start = Pos1->node().position();
        next->node().setPosition({start.x, next->node().position().y, start.z});
    }
}

} // namespace tv
