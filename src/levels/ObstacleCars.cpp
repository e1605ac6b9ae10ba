/*
 * Dresses each car slot in two stages. The first needs only a catalogue car and its body: the body
 * is copied under the slot and skinned, and the template's solid boxes follow. The second also
 * needs a StaticCarController on the slot and a CarController on the template, and adds mass,
 * wheels, lamps and drift effects. The body comes first because the wheels' visible nodes are
 * looked up in that copy. A circling car's controller must already hold its drifter, and a second
 * run over the same level would add everything again.
 */
#include "levels/ObstacleCars.h"

#include "driving/CarController.h"
#include "driving/CarVisualController.h"
#include "hazards/CarCircleDrifter.h"
#include "hazards/HazardRigs.h"
#include "hazards/StaticCarController.h"
#include "levels/GameData.h"
#include "levels/LevelPrefab.h"
#include "platform/core/World.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>

namespace tv {

namespace {

// Holds a parked car where it stands on its wheels.
constexpr float kParkingBrake = 4000.0f;

// A copy of one of the template's parts at its place under the slot.
Object& copyPart(World& world, const Object& part, Object& slot) {
    // The part's local pose is carried over unchanged, so the copy stands to the slot as the part
    // stands to its own parent.
    Object* copy = world.instantiate(part, &slot.node());
    copy->node().setLocalPosition(part.node().localPosition());
    copy->node().setLocalRotation(part.node().localRotation());
    return *copy;
}

// The car's outline seen from above and the height of its bonnet line.
void outline(const Object& car, glm::vec2& footprint, float& top) {
    // Without a solid box both results stay zero.
    footprint = glm::vec2(0.0f);
    top = 0.0f;
    bool first = true;
    for (Node* child : car.node().children()) {
        const BoxCollider* box = child->object().getComponent<BoxCollider>();
        if (!box || box->isTrigger())
            continue;
        const glm::vec3 c = child->localPosition() + box->center();
        // Width and length grow separately and ignore box offsets: boxes of 1.8 x 4.2 and 2.0 x
        // 1.5 give 2.0 x 4.2.
        footprint = glm::max(footprint, glm::vec2(box->size().x, box->size().z));
        // Only the first solid box sets the height, so child order matters. Its centre at 0.5 and
        // a height of 0.6 give 0.8.
        if (first)
            top = c.y + box->size().y / 2;
        first = false;
    }
}

// Fills the drifter's two trail and two smoke references from the first two entries of the
// template's lists. A missing or null entry leaves its reference as it was.
void fitDrifterEffects(World& world, const CarController& template_, Object& slot,
                       CarCircleDrifter& drifter) {
    const std::vector<Ref<TrailRenderer>>& trails = template_.trails();
    const std::vector<Ref<ParticleSystem>>& smoke = template_.wheelParticles();
    Ref<TrailRenderer>* trailSlots[] = {&drifter.Tr1, &drifter.Tr2};
    Ref<ParticleSystem>* smokeSlots[] = {&drifter.Ps1, &drifter.Ps2};
    for (size_t i = 0; i < 2; ++i) {
        if (i < trails.size() && trails[i])
            *trailSlots[i] = copyPart(world, trails[i]->object(), slot).getComponent<TrailRenderer>();
        if (i < smoke.size() && smoke[i])
            *smokeSlots[i] = copyPart(world, smoke[i]->object(), slot).getComponent<ParticleSystem>();
    }
}

} // namespace

void dressCarSlots(World& world, const GameData& data, Object& level) {
    for (CarSlot* slot : level.getComponentsInChildren<CarSlot>(true)) {
        // A model the catalogue lacks parks car 0.
        const int32_t model = data.carTemplate(slot->CarModelIndex) ? slot->CarModelIndex : 0;
        const Object* car = data.carTemplate(model);
        const Object* body = data.carBody(model);
        // Reached with no car only when the fallback to car 0 finds nothing either; the slot then
        // stays empty.
        if (!car || !body)
            continue;
        Object& slotObject = slot->object();
        Object& shown = copyPart(world, *body, slotObject);
        if (CarVisualController* visual = shown.getComponent<CarVisualController>())
            visual->SetupSkin(slot->ColorIndex);
        // Only direct children are looked at, and triggers are passed over, so just the solid hull
        // is copied.
        for (Node* child : car->node().children()) {
            const BoxCollider* box = child->object().getComponent<BoxCollider>();
            if (!box || box->isTrigger())
                continue;
            // A touch reports the car's own object; its parts read as the car too.
            copyPart(world, child->object(), slotObject).setTag(slotObject.tag());
        }
        // A slot without a controller keeps its body and boxes but gets no wheels or lamps.
        StaticCarController* controller = slotObject.getComponent<StaticCarController>();
        const CarController* template_ = car->getComponent<CarController>();
        if (!controller || !template_)
            continue;
        if (const RigidBody* mass = car->getComponent<RigidBody>(); mass && controller->rb)
            controller->rb->setMass(mass->mass());
        // Colliders and visible wheels pair up by index, so the shorter list ends the loop.
        for (size_t i = 0; i < template_->wheelColliders.size() && i < template_->wheelsNodes.size(); ++i) {
            const WheelCollider* wheel = template_->wheelColliders[i].get();
            const Object* look = template_->wheelsNodes[i].get();
            if (!wheel || !look)
                continue;
            auto* copy = copyPart(world, wheel->object(), slotObject).getComponent<WheelCollider>();
            // An unparked car keeps the brake torque copied from the template.
            if (slot->Parked)
                copy->brakeTorque = kParkingBrake;
            controller->wheelColliders.emplace_back(copy);
            // The visible wheel must be the one in this slot's body, so it is found there by the
            // template wheel's name. Both lists grow together to keep their indices matched.
            controller->wheelsNodes.emplace_back(shown.findDescendant(look->name()));
        }
        glm::vec2 footprint;
        float top;
        // Measured on the template, whose children are still just the car's own parts.
        outline(*car, footprint, top);
        hazard_rig::signalLamps(world, *controller, footprint, top);
        if (CarCircleDrifter* drifter = controller->circleDrifter.get())
            fitDrifterEffects(world, *template_, slotObject, *drifter);
    }
}

} // namespace tv
