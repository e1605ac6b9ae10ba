/*
 * Checks the car templates that are built from a kind, a colour index and a shared list of paints.
 * The first cases look at the built prefabs without a world: wheels, effects, trigger, lamps and
 * paint, then the limits of the inputs. GameData is then filled twice, without and with a car
 * list, to show that templates follow that list. The last cases put cars into a physics world,
 * where they must stand on their wheels or, as display cars, not move at all.
 */
#include "driving/CarsFixture.h"

#include "driving/CarVisualController.h"
#include "levels/CarCatalogue.h"
#include "levels/GameData.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <set>
#include <tuple>

namespace tv::test {

namespace {

// An axis-aligned box that starts inside out, with min at 1e9 and max at -1e9, so the first
// collider added replaces both corners.
struct Extent {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
};

// The car's solid outline from its colliders, in the root's space.
Extent solidExtent(const Object& root) {
    Extent e;
    for (const BoxCollider* box : root.getComponentsInChildren<BoxCollider>(true)) {
        // The trigger is larger than the body by design and would hide the true outline.
        if (box->isTrigger())
            continue;
        // Adding the node's local position to the box's centre gives root space for boxes on
        // unrotated nodes directly under the root. A box of width 2 centred at x = 0.5 then
        // reaches from -0.5 to 1.5.
        const glm::vec3 c = box->node().localPosition() + box->center();
        e.min = glm::min(e.min, c - box->size() * 0.5f);
        e.max = glm::max(e.max, c + box->size() * 0.5f);
    }
    return e;
}

TEST(CarTemplates, EveryKindIsACompleteCar) {
    // One list serves all the kinds in the loop, which lets the paint check below compare with the
    // very entry of this list.
    const auto paints = makeCarPaints();
    ASSERT_EQ(paints.size(), static_cast<size_t>(kCarColorCount));
    ASSERT_EQ(carKinds().size(), 9u);
    std::set<std::tuple<int, int, int>> dimensions;
    for (const std::string& kind : carKinds()) {
        SCOPED_TRACE(kind);
        const auto prefab = buildCarTemplate(kind, 3, paints);
        ASSERT_TRUE(prefab);
        const Object& root = prefab->root();
        const CarController* car = root.getComponent<CarController>();
        ASSERT_TRUE(car);
        EXPECT_EQ(car->MyBody.get(), root.getComponent<RigidBody>());
        ASSERT_EQ(car->wheelColliders.size(), 4u);
        ASSERT_EQ(car->wheelsNodes.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            // Links are tested before they are followed, so a kind that lacks a wheel fails with
            // its name and does not end the run.
            ASSERT_TRUE(car->wheelColliders[i]);
            ASSERT_TRUE(car->wheelsNodes[i]);
            // Each visual wheel sits over its physics wheel.
            const glm::vec3 shown = car->wheelsNodes[i]->node().position();
            // Only x and z are compared. The height depends on the suspension and is checked in a
            // world, once the cars have settled.
            const glm::vec3 physical = car->wheelColliders[i]->node().position();
            EXPECT_NEAR(shown.x, physical.x, 1e-4f);
            EXPECT_NEAR(shown.z, physical.z, 1e-4f);
        }
        ASSERT_GE(car->Trails.size(), 2u);
        EXPECT_FALSE(car->WheelParticles.empty());
        // Both effects must be present yet hidden, as a new car should not show them until they
        // are called for.
        EXPECT_TRUE(car->ParkingEffect && !car->ParkingEffect->activeSelf());
        EXPECT_TRUE(car->WowEffectObject && !car->WowEffectObject->activeSelf());
        EXPECT_FALSE(car->WowEffects.empty());

        // A compound body of at least body and cabin, wrapped by the trigger.
        int solids = 0;
        for (const BoxCollider* box : root.getComponentsInChildren<BoxCollider>(true))
            solids += box->isTrigger() ? 0 : 1;
        EXPECT_GE(solids, 2);
        ASSERT_TRUE(car->TriggerCollider);
        EXPECT_TRUE(car->TriggerCollider->isTrigger());
        const Extent solid = solidExtent(root);
        const glm::vec3 zoneCentre = car->TriggerCollider->node().localPosition();
        const glm::vec3 zoneHalf = car->TriggerCollider->size() * 0.5f;
        // The zone has to reach strictly beyond the solids on all three axes, so that another
        // object enters it before it can touch the body.
        EXPECT_TRUE(glm::all(glm::lessThan(zoneCentre - zoneHalf, solid.min)));
        EXPECT_TRUE(glm::all(glm::greaterThan(zoneCentre + zoneHalf, solid.max)));

        const CarVisualController* visual = car->carVisualController.get();
        ASSERT_TRUE(visual);
        EXPECT_EQ(visual->SkinMaterials.size(), static_cast<size_t>(kCarColorCount));
        EXPECT_EQ(visual->Lamps.size(), static_cast<size_t>(kCarLampCount));
        EXPECT_EQ(visual->defaultColorIndex(), 3);
        // The template wears its own colour, by reference to the shared paint.
        ASSERT_FALSE(visual->SkinMeshes.empty());
        const MeshRenderer* painted = visual->SkinMeshes[0].get();
        // An index below 1 means the first slot: -1 and 0 both give 0, while 2 gives 2. The size
        // check that follows keeps the lookup in range.
        const size_t slot =
            visual->CustomMaterialIndex < 1 ? 0 : static_cast<size_t>(visual->CustomMaterialIndex);
        ASSERT_GT(painted->materials.size(), slot);
        EXPECT_EQ(painted->materials[slot], paints[3]);
        // The bare body carries no physics, so menus can show it alone.
        EXPECT_FALSE(visual->object().getComponentInChildren<Collider>(true));

        const glm::vec3 size = solid.max - solid.min;
        // Sizes are cut to whole tenths, so widths of 1.82 and 1.87 both become 18. Two kinds
        // count as different only if at least one of the three cut values differs.
        dimensions.insert({static_cast<int>(size.x * 10.0f), static_cast<int>(size.y * 10.0f),
                           static_cast<int>(size.z * 10.0f)});
    }
    EXPECT_EQ(dimensions.size(), carKinds().size()) << "two kinds share their dimensions";
}

TEST(CarTemplates, UnknownKindsAndEmptyPalettesBuildNothing) {
    // An unknown kind and a palette without paints both give an empty result, which a caller must
    // test before use.
    EXPECT_FALSE(buildCarTemplate("hovercraft", 0, makeCarPaints()));
    EXPECT_FALSE(buildCarTemplate("sedan", 0, {}));
    // A colour past the end is no failure: 99 is brought down to the last index, and the car is
    // still built.
    const auto prefab = buildCarTemplate("sedan", 99, makeCarPaints());
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->root().getComponent<CarController>()->carVisualController->DefaultColorIndex,
              kCarColorCount - 1);
}

TEST(CarTemplates, GameDataGetsOneTemplatePerListedCar) {
    GameData data;
    // No car list has been set yet, so the templates follow the built-in kinds, one each.
    fillCarTemplates(data);
    ASSERT_EQ(data.Cars.size(), carKinds().size());
    ASSERT_EQ(data.CarVisualControllers.size(), carKinds().size());
    // The two lists run in parallel: the visual at index i hangs directly under the root of car i,
    // and does not belong to a separate copy.
    for (size_t i = 0; i < data.Cars.size(); ++i)
        EXPECT_TRUE(data.CarVisualControllers[i]->object().parentObject() == &data.Cars[i]->root());

    // Each entry gives a shown name, a kind and a colour index. The second fill must replace the
    // earlier nine templates, not add to them, and the roots are named after the kind, not the
    // shown name.
    data.CarList = {{"Hauler", "truck", 7}, {"Cab", "taxi", 2}};
    fillCarTemplates(data);
    ASSERT_EQ(data.Cars.size(), 2u);
    EXPECT_EQ(data.Cars[0]->root().name(), "Truck");
    EXPECT_EQ(data.CarVisualControllers[0]->DefaultColorIndex, 7);
    EXPECT_EQ(data.Cars[1]->root().name(), "Taxi");
    // Every car wears the same paints, so one colour index looks alike on all.
    EXPECT_EQ(data.CarVisualControllers[0]->SkinMaterials[4], data.CarVisualControllers[1]->SkinMaterials[4]);
}

class CarTemplateInWorld : public CarsFixture {};

TEST_F(CarTemplateInWorld, EveryKindSettlesOnItsWheels) {
    std::vector<CarController*> cars;
    // The cars stand 12 apart in one world, so they settle side by side without touching.
    for (size_t i = 0; i < carKinds().size(); ++i)
        cars.push_back(playerCar(carKinds()[i], {12.0f * static_cast<float>(i), 0.0f, 0.0f}));
    step(100);
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(carKinds()[i]);
        const Node& root = cars[i]->node();
        // A height of zero means that the root's origin lies at ground level when the suspension
        // has come to rest.
        EXPECT_NEAR(root.position().y, 0.0f, 0.05f);
        EXPECT_NEAR(root.position().x, 12.0f * static_cast<float>(i), 0.05f);
        EXPECT_NEAR(root.position().z, 0.0f, 0.05f);
        for (size_t w = 0; w < 4; ++w) {
            EXPECT_TRUE(cars[i]->wheelColliders[w]->isGrounded());
            // The visual wheel follows its physics wheel and touches the ground.
            const float radius = cars[i]->wheelColliders[w]->radius();
            // A wheel that touches the ground has its centre one radius above it.
            EXPECT_NEAR(cars[i]->wheelsNodes[w]->node().position().y, radius, 0.03f);
        }
        // The counts belong to the shared flow, so a crash of any one car shows up under each of
        // them.
        EXPECT_EQ(flow->count("StaticLose") + flow->count("DinamycLose"), 0)
            << "standing on the ground is no crash";
    }
}

TEST_F(CarTemplateInWorld, DisplayCarsStandStillWithoutDriveEffects) {
    CarController* car = playerCar("suv", {0.0f, 3.0f, 0.0f});
    // Trails and smoke are switched on first, so that the checks below prove they were turned off
    // and not merely never started.
    car->SetTrails(true);
    car->SetWheelParticles(true);
    car->DisableNotGamePlayedElements();
    // The car hangs at y = 3 with nothing under it. Thirty steps would let a free body drop far
    // more than the 0.0001 allowed below.
    step(30);
    EXPECT_FALSE(car->TriggerCollider->enabled());
    for (const Ref<TrailRenderer>& trail : car->Trails)
        EXPECT_FALSE(trail->emitting());
    for (const Ref<ParticleSystem>& smoke : car->WheelParticles)
        EXPECT_FALSE(smoke->isPlaying());
    EXPECT_NEAR(car->node().position().y, 3.0f, 1e-4f) << "a display car does not fall off its stand";
}

} // namespace

} // namespace tv::test
