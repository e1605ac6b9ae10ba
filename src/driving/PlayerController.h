#pragma once
// The player's cars of the running level: one car per move, created at every
// attempt, queued one behind the other where moves share a start spot. One
// car at a time is current: it waits under CarHolder while the player bends
// its path, is launched on release and is pushed along the path follower
// every physics step until the game flow drops it into the parked set.

#include "common/GameFlowLink.h"
#include "common/Vocabulary.h"
#include "driving/CarSetLink.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tv {

class BezierPathComponent;
class CameraController;
class CarController;
class PathController;
class PathFolower;

class PlayerController final : public ComponentOf<PlayerController, CarSetLink> {
public:
    // Cars that share a start spot stand this far apart.
    static constexpr float kQueueSpacing = 6.5f;

    Ref<PathFolower> PlayerPathFolower;
    // The spot marker; its first child marks the parking spot.
    Ref<Object> ArrowTranform;
    std::vector<Ref<CarController>> carControllers;
    Ref<Object> CameraFollower;
    // Follower speed (units per step) to body velocity (units per second).
    float CarBodySpeed = 50.0f;
    float StartPlayerSpeed = 0.0f;
    float PlayerBreakCoef = 0.0f;
    float MinPlayerSpeed = 0.0f;
    float MinEffectTime = 0.0f;
    float MaxEffectTime = 0.0f;
    Ref<Object> CarHolder;
    int32_t MoveCount = 0;
    Ref<CameraController> cameraController;
    Ref<PathController> pathController;
    // The follower's node: the direction the driven car runs along.
    Ref<Object> Player;
    Ref<Object> CameraNode;
    bool IsParallelParking = false;
    bool IsBackFrontParking = false;
    bool IsUsualParking = true;
    bool IsMove = false;
    // The follower rig's look-at node: the rotation the driven car takes.
    Ref<Object> DriftLookAtNode;
    std::vector<Ref<BezierPathComponent>> CarPositions;
    float Ochered = 0.0f;
    Ref<GameFlowLink> gameController;
    Ref<BezierPathComponent> currentPath;

    bool isParallelParking() const override { return IsParallelParking; }
    bool isBackFrontParking() const override { return IsBackFrontParking; }
    bool isUsualParking() const override { return IsUsualParking; }

    // Replaces the level's cars: carCount copies of newCar, one per path.
    void CarSetup(const Object* newCar, Object* newEffectParent, int32_t CarsCount,
                  const std::vector<Ref<BezierPathComponent>>& newCarPositions);
    // Makes a move current.
    void SetCar(BezierPathComponent* newPath, int32_t newMoveCount, ParkingType parkingType);
    void StartMove() override;
    void ParkingEffect(Object* NewParent);
    // An instance of EffectObject at the spot, turned to the spot's yaw.
    void DopEffect(const Object* EffectObject, Object* NewParent);
    void DropCar(Object* NewParent, bool EnabledObject);
    void RevertCar(bool isLastChance);
    void SetTrails(bool State) override;
    void SetDriftParticle(bool State) override;

    // The car of the current move, if it is alive.
    CarController* currentCar() const;

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }
    // After the follower has advanced, before the car bodies react.
    int stepOrder() const override { return step_order::kPlayerCars; }

private:
    Routine CarSetupIe(const Object* newCar, Ref<Object> newEffectParent, int32_t CarsCount);
    Routine SetCarIE();
    CarController* liveCar(int32_t index) const;
    glm::vec3 spotPosition() const;

    bool carArrayMade_ = false;
    // The follower's distance along the route at the last push.
    float folowerPosition_ = 0.0f;
};

} // namespace tv
