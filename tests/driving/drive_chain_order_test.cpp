/*
 * Runs the same drive in two separate worlds, creating the follower rig before the car set in one
 * and after it in the other, and compares the car's position after each step. Both runs share the
 * wiring, route, wait for input and launch, so the creation order is the one intended difference
 * between them.
 */
#include "driving/DrivingFixture.h"

#include "cameras/CameraController.h"
#include "driving/CarController.h"
#include "driving/CarTemplates.h"
#include "driving/PathController.h"
#include "driving/PathFolower.h"
#include "driving/PlayRig.h"
#include "driving/PlayerCarsLayout.h"
#include "driving/PlayerController.h"
#include "platform/core/ObjectStore.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace tv::test {

namespace {

// One drag of the drive chain laid out in a chosen order: the follower rig
// before or after the car set. The car's positions, step by step, from the
// launch.
class DriveChainRun : public DrivingFixture {
public:
    std::vector<glm::vec3> drive(bool carSetFirst) {
        Object* ground = create("Ground");
        ground->node().setPosition({0.0f, -0.5f, 0.0f});
        // The box is one unit high and centred at -0.5, which puts its upper face at height 0.
        ground->addComponent<BoxCollider>()->setSize({200.0f, 1.0f, 200.0f});
        const DrivingTuning tuning;
        PlayerController* cars = nullptr;
        PathFolowerRig rig;
        // Both parts are declared outside and filled in by reference, so the two orders run the
        // same code and the wiring below finds both ready.
        const auto layOutCarSet = [&] {
            cars = create("PlayerController")->addComponent<PlayerController>();
        };
        const auto layOutRig = [&] { rig = layOutPathFolowerRig(world(), nullptr, tuning); };
        if (carSetFirst) {
            layOutCarSet();
            layOutRig();
        } else {
            layOutRig();
            layOutCarSet();
        }
        PathController* input = create("PathController")->addComponent<PathController>();
        Object* cameraFollower = create("CameraFollower");
        cars->cameraController = create("CameraController")->addComponent<CameraController>();
        // Joins the parts together, so it has to come after the car set, the rig and the input
        // exist.
        layOutPlayerCars(*cars, world(), nullptr, rig, *input, cameraFollower, nullptr, tuning);

        const auto paints = makeCarPaints();
        const std::unique_ptr<Prefab> car = buildCarTemplate("sedan", 0, paints);
        const std::vector<Ref<BezierPathComponent>> paths{path(playerPathPoints(25.0f, 6.0f, 2.0f))};
        cars->SetCar(paths[0].get(), 0, ParkingType::Usual);
        cars->CarSetup(&car->root(), create("Level"), 1, paths);
        // Leaves as soon as input has control, with 60 steps as the limit, so a car that never
        // gets ready fails the check below instead of hanging the test.
        for (int i = 0; i < 60 && !input->IsControl; ++i)
            step();
        // An EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(input->IsControl) << "the car never became ready";
        cars->StartMove();

        std::vector<glm::vec3> trace;
        for (int i = 0; i < 90; ++i) {
            step();
            trace.push_back(cars->currentCar()->node().position());
        }
        return trace;
    }

    // Used as a plain world of its own, twice in one test.
    void TestBody() override {}
};

// A plain TEST that builds the two fixtures as ordinary objects, which their empty TestBody makes
// possible.
TEST(DriveChain, LaidOutInEitherOrderTheCarDrivesTheSameRun) {
    DriveChainRun followerFirst;
    DriveChainRun carSetFirst;
    const std::vector<glm::vec3> a = followerFirst.drive(false);
    const std::vector<glm::vec3> b = carSetFirst.drive(true);
    ASSERT_EQ(a.size(), b.size());
    // Two cars that never moved would match perfectly, so the run must first cover more than 5
    // units.
    EXPECT_GT(glm::length(a.back() - a.front()), 5.0f) << "the car was not driven";
    // Positions are compared exactly, with no tolerance, and the first step that differs ends the
    // test and is named.
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "step " << i;
}

} // namespace

} // namespace tv::test
