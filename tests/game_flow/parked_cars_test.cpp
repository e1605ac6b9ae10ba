// The cars a level parks in its slots: the catalogue car's body in the
// slot's paint, and colliders that read as a parked car when touched.

#include "worlds/SpineWorldFixture.h"

#include "driving/CarVisualController.h"
#include "game_flow/GameController.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelPrefab.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace tv::test {

namespace {

// The level with two parked cars (models 3 and 7).
constexpr int32_t kParkedCarsLevel = 4;

class ParkedCarsTest : public SpineWorldFixture {
protected:
    std::vector<CarSlot*> slots() {
        Object* level = find<GameController>().levelbult()->LvlObject.get();
        return level->getComponentsInChildren<CarSlot>(true);
    }

    static CarVisualController* body(CarSlot& slot) {
        auto bodies = slot.object().getComponentsInChildren<CarVisualController>(true);
        return bodies.size() == 1 ? bodies.front() : nullptr;
    }

    static const Mesh* firstMesh(const Object& car) {
        auto renderers = car.getComponentsInChildren<MeshRenderer>(true);
        return renderers.empty() ? nullptr : renderers.front()->mesh.get();
    }
};

TEST_F(ParkedCarsTest, EverySlotGetsItsCarsBodyPaintAndCollidersOnABodyThatStands) {
    store.setInt("Lvl", kParkedCarsLevel);
    start(worldNumber(WorldIndex::Play));
    const GameData& data = GameData::Shared();
    const std::vector<CarSlot*> parked = slots();
    ASSERT_EQ(parked.size(), 2u);
    for (CarSlot* slot : parked) {
        SCOPED_TRACE(slot->object().name());
        CarVisualController* visual = body(*slot);
        ASSERT_NE(visual, nullptr);
        // The body's paint slot wears the slot's colour.
        ASSERT_FALSE(visual->SkinMeshes.empty());
        const auto& materials = visual->SkinMeshes.front()->materials;
        const size_t paintSlot = static_cast<size_t>(std::max(visual->CustomMaterialIndex, 0));
        ASSERT_LT(paintSlot, materials.size());
        EXPECT_EQ(materials[paintSlot], visual->SkinMaterials.at(static_cast<size_t>(slot->ColorIndex)));
        const auto* model = data.CarVisualControllers.at(static_cast<size_t>(slot->CarModelIndex));
        EXPECT_EQ(firstMesh(visual->object()), firstMesh(model->object()));

        auto colliders = slot->object().getComponentsInChildren<BoxCollider>(true);
        ASSERT_FALSE(colliders.empty());
        for (BoxCollider* collider : colliders) {
            EXPECT_FALSE(collider->isTrigger());
            EXPECT_EQ(collider->object().tag(), "StaticCar");
        }
        // A parked car is a body on braked wheels, so a bump shoves it; left alone it stands.
        const RigidBody* rb = slot->object().getComponent<RigidBody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->isKinematic());
        auto wheels = slot->object().getComponentsInChildren<WheelCollider>(true);
        ASSERT_EQ(wheels.size(), 4u);
        for (const WheelCollider* wheel : wheels)
            EXPECT_GT(wheel->brakeTorque, 0.0f);
    }
    std::vector<glm::vec3> before;
    for (CarSlot* slot : parked)
        before.push_back(slot->object().node().position());
    for (int i = 0; i < 120; ++i)
        engine.runFrame(1.0 / 60.0);
    for (size_t i = 0; i < parked.size(); ++i)
        EXPECT_LT(glm::distance(parked[i]->object().node().position(), before[i]), 0.02f) << i;
}

TEST_F(ParkedCarsTest, AModelTheCatalogueLacksParksTheFirstCar) {
    // The first parked car asks for a car index past the list.
    GameData& data = GameData::Shared();
    LevelDesc level = *data.levelDesc(kParkedCarsLevel);
    ASSERT_FALSE(level.parkedCars.empty());
    level.parkedCars.front().look.model = 99;
    data.putLevel(kParkedCarsLevel, level, "level_with_an_unknown_car");
    store.setInt("Lvl", kParkedCarsLevel);
    start(worldNumber(WorldIndex::Play));
    CarVisualController* visual = body(*slots().front());
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(firstMesh(visual->object()), firstMesh(data.CarVisualControllers.front()->object()));
}

} // namespace

} // namespace tv::test
