#pragma once
// A play-world floor for the player cars: a static ground, the follower rig
// with its game-flow requests recorded, and the car templates.

#include "driving/DrivingFixture.h"
#include "driving/LinkDoubles.h"

#include "driving/CarController.h"
#include "driving/CarTemplates.h"
#include "driving/PathFolower.h"
#include "driving/PlayRig.h"
#include "platform/core/ObjectStore.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Material.h"

#include <memory>
#include <string>

namespace tv::test {

class CarsFixture : public DrivingFixture {
protected:
    CarsFixture() {
        Object* ground = create("Ground");
        ground->node().setPosition({0.0f, -0.5f, 0.0f});
        ground->addComponent<BoxCollider>()->setSize({200.0f, 1.0f, 200.0f});
        rig = layOutPathFolowerRig(world(), nullptr, DrivingTuning{});
        folower = rig.folower;
        flow = create("GameController")->addComponent<GameFlowDouble>();
        folower->gameController = flow;
        level = create("Level");
    }
    // Bodies that never took a physics step crash the physics world when
    // they are removed, so every test ends with one.
    ~CarsFixture() override { step(); }

    // A car of that kind, set up as a waiting player car at the pose.
    CarController* playerCar(const std::string& kind = "sedan", const glm::vec3& at = glm::vec3(0.0f),
                             float yaw = 0.0f) {
        templates.push_back(buildCarTemplate(kind, 0, paints));
        Object* car = world().instantiate(templates.back()->root(), at, quatFromEuler({0.0f, yaw, 0.0f}),
                                          &level->node());
        auto* controller = car->getComponent<CarController>();
        controller->Initialization(folower, nullptr, level);
        return controller;
    }

    std::vector<std::shared_ptr<Material>> paints = makeCarPaints();
    std::vector<std::unique_ptr<Prefab>> templates;
    PathFolowerRig rig;
    PathFolower* folower = nullptr;
    Object* level = nullptr;
    GameFlowDouble* flow = nullptr;
};

} // namespace tv::test
