/*
 * Takes the player's cars through a move, with MoveCount as the shared index into carControllers
 * and CarPositions. CarSetup stores the paths and starts the routine that fills the car array;
 * SetCar makes one path current, resets the follower and starts the routine that hangs that move's
 * car under CarHolder and gives the player control. StartMove then needs a live current car and a
 * follower: it launches the follower and sets IsMove, which lets physicsStep push the car. The two
 * routines may overlap, so SetCarIE waits for the array and for its car before touching either.
 */
#include "driving/PlayerController.h"

#include "cameras/CameraController.h"
#include "common/ScreenKit.h"
#include "driving/CarController.h"
#include "driving/PathController.h"
#include "driving/PathFolower.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/services/Haptics.h"
#include "profile/Profile.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tv {

namespace {

// Start spots closer than this (squared) are the same spot.
constexpr float kSameSpot = 1e-10f;
// The follower starts this far into a path.
constexpr float kStartPosition = 0.01f;
// Beyond this distance from the new path the camera still has to glide.
constexpr float kCameraNear = 1.0f;
// Seconds that SetCarIE waits for such a glide before it hands over the car and the control.
constexpr float kCameraGlideWait = 1.0f;

// Compares squared lengths, so the limit of 1e-10 stands for 0.00001 units. A missing path matches
// nothing, which also ends a queue at the end of the path list.
bool sameStart(const BezierPathComponent* a, const BezierPathComponent* b) {
    if (!a || !b)
        return false;
    const glm::vec3 d = a->node().position() - b->node().position();
    return glm::dot(d, d) < kSameSpot;
}

} // namespace

// Accepts any index, so callers may pass MoveCount - 1 on the first move or ask before any car
// exists. A car already marked for destruction counts as gone even though its slot still holds it.
CarController* PlayerController::liveCar(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= carControllers.size())
        return nullptr;
    CarController* car = carControllers[static_cast<size_t>(index)].get();
    return car && !car->object().destroyPending() ? car : nullptr;
}

CarController* PlayerController::currentCar() const {
    return liveCar(MoveCount);
}

// World position of the marker's first child, or of the marker itself when it has no child, or of
// this node when there is no marker.
glm::vec3 PlayerController::spotPosition() const {
    if (!ArrowTranform)
        return node().position();
    const Node& marker = ArrowTranform->node();
    return marker.childCount() > 0 ? marker.child(0)->position() : marker.position();
}

void PlayerController::CarSetup(const Object* newCar, Object* newEffectParent, int32_t CarsCount,
                                const std::vector<Ref<BezierPathComponent>>& newCarPositions) {
    // Stored before the routine starts because the routine reads the paths from this member; the
    // caller's vector is not needed after the call. newCar is passed on as a plain pointer and
    // must outlive the routine's wait.
    CarPositions = newCarPositions;
    startRoutine("CarSetupIe", CarSetupIe(newCar, newEffectParent, CarsCount));
}

Routine PlayerController::CarSetupIe(const Object* newCar, Ref<Object> newEffectParent, int32_t CarsCount) {
    Ochered = 0.0f;
    if (CarHolder) {
        Node& holder = CarHolder->node();
        // Detaching is what lowers the child count and so ends the loop, whenever the destruction
        // itself takes effect.
        while (holder.childCount() > 0) {
            Object& old = holder.child(0)->object();
            old.node().setParent(nullptr);
            world()->destroy(&old);
        }
    }
    co_await WaitUntil{[this] { return !CarHolder || CarHolder->node().childCount() == 0; }};

    // A negative count becomes 0 here; cast directly, it would turn into a huge size.
    const size_t count = CarsCount > 0 ? static_cast<size_t>(CarsCount) : 0;
    // Every slot starts empty, and a move without a path or a usable car keeps its empty slot, so
    // an index still equals its move number.
    carControllers.assign(count, nullptr);
    carArrayMade_ = true;
    for (size_t i = 0; i < count; ++i) {
        const BezierPathComponent* start = i < CarPositions.size() ? CarPositions[i].get() : nullptr;
        if (!newCar || !start)
            continue;
        // Created under the holder but moved to the effect parent below, which leaves the holder
        // free for the one car that SetCarIE puts there.
        Object* instance = world()->instantiate(*newCar, CarHolder ? &CarHolder->node() : nullptr);
        CarController* car = instance->getComponent<CarController>();
        if (!car) {
            world()->destroy(instance);
            continue;
        }
        carControllers[i] = car;
        // The queue offset points backwards from where the car faces.
        glm::vec3 p = start->node().position();
        const float yaw = start->node().eulerAngles().y;
        // With yaw 90 and Ochered at 6.5, the second car of a queue stands 6.5 lower in x than the
        // start. Any yaw other than 270, 90 or 180 takes the last branch and shifts along z.
        if (yaw == 270.0f)
            p.x += Ochered;
        else if (yaw == 90.0f)
            p.x -= Ochered;
        else if (yaw == 180.0f)
            p.z += Ochered;
        else
            p.z -= Ochered;
        instance->node().setPositionAndRotation(p, start->node().rotation());
        instance->node().setParent(newEffectParent ? &newEffectParent->node() : nullptr);
        car->Initialization(PlayerPathFolower.get(), CameraNode.get(), newEffectParent.get());
        car->SetupSkin(Profile::PlayerColorIndex);
        car->SetupLamp(Profile::PlayerLampIndex);
        Ochered += kQueueSpacing;
        // The offset grows only while the next path shares this start. For three paths of which
        // the first two share one, the cars get offsets 0, 6.5 and 0.
        if (i + 1 < CarPositions.size() && !sameStart(CarPositions[i + 1].get(), start))
            Ochered = 0.0f;
    }
}

void PlayerController::SetCar(BezierPathComponent* newPath, int32_t newMoveCount, ParkingType parkingType) {
    if (!newPath)
        return;
    IsParallelParking = parkingType == ParkingType::Parallel;
    IsBackFrontParking = parkingType == ParkingType::Backfront;
    IsUsualParking = !IsParallelParking && !IsBackFrontParking;
    currentPath = newPath;
    // Stops physicsStep from pushing until the next StartMove, since MoveCount is about to name
    // another car.
    IsMove = false;
    MoveCount = newMoveCount;
    // The follower is put back to the start, at rest, before the holder below copies its pose from
    // the follower's nodes.
    if (PathFolower* folower = PlayerPathFolower.get()) {
        folower->IsMoving = false;
        folower->Position = kStartPosition;
        folower->Speed = 0.0f;
        folower->SetPath(newPath);
    }
    if (CarHolder) {
        if (Player)
            CarHolder->node().setPosition(Player->node().position());
        if (DriftLookAtNode)
            CarHolder->node().setRotation(DriftLookAtNode->node().rotation());
    }
    if (ArrowTranform) {
        // The marker takes the path's own pose first, so the path's spot point can be used
        // unchanged as the child's local position. A path with too few points leaves the child
        // where it was.
        Node& marker = ArrowTranform->node();
        marker.setPositionAndRotation(newPath->node().position(), newPath->node().rotation());
        if (marker.childCount() > 0 && newPath->numPoints() > path_point::kSpot)
            marker.child(0)->setLocalPosition(newPath->point(path_point::kSpot));
    }
    // A car still in the holder may be inactive, because RevertCar switches the current one off.
    if (CarHolder && CarHolder->node().childCount() > 0)
        CarHolder->node().child(0)->object().setActive(true);
    if (cameraController)
        cameraController->SetCamMove(true, &newPath->node());
    // Started last, as the routine reads currentPath and MoveCount set above.
    startRoutine("SetCarIE", SetCarIE());
}

Routine PlayerController::SetCarIE() {
    if (ArrowTranform)
        ArrowTranform->setActive(true);
    if (CameraFollower && currentPath &&
        glm::distance(CameraFollower->node().position(), currentPath->node().position()) > kCameraNear)
        co_await WaitSeconds{kCameraGlideWait};
    // The cars of a rebuilt level are replaced in this frame; look from the next.
    co_await NextFrame{};
    // Holds only until the first CarSetupIe has sized the array. On later rebuilds the flag is
    // already true, and the frame wait above covers the change of cars.
    co_await WaitUntil{[this] { return carArrayMade_; }};
    co_await WaitUntil{[this] { return currentCar() != nullptr; }};
    if (CarHolder)
        currentCar()->node().setParent(&CarHolder->node());
    // Control comes last, so the player cannot bend the path before the car is in place.
    if (pathController)
        pathController->SetIsControl(true);
}

void PlayerController::StartMove() {
    CarController* car = currentCar();
    if (!car || !PlayerPathFolower)
        return;
    PlayerPathFolower->StartMove({.StartSpeed = StartPlayerSpeed,
                                  .BreakCoef = PlayerBreakCoef,
                                  .MinSpeed = MinPlayerSpeed,
                                  .MinEffectTime = MinEffectTime,
                                  .MaxEffectTime = MaxEffectTime},
                                 car);
    // Read after the launch, so the first physics step measures from this route and not from where
    // the previous one ended.
    folowerPosition_ = PlayerPathFolower->Position;
    if (ArrowTranform)
        ArrowTranform->setActive(false);
    if (pathController)
        pathController->SetIsControl(false);
    car->IsMove = true;
    // The cars queued behind it roll up one place.
    for (size_t j = static_cast<size_t>(MoveCount) + 1; j < carControllers.size(); ++j) {
        // A queue is an unbroken run of moves with one start. If moves 0 to 2 share a start and 3
        // does not, launching 0 advances cars 1 and 2 and stops at 3.
        const BezierPathComponent* ahead = j - 1 < CarPositions.size() ? CarPositions[j - 1].get() : nullptr;
        const BezierPathComponent* behind = j < CarPositions.size() ? CarPositions[j].get() : nullptr;
        if (!sameStart(ahead, behind))
            break;
        // A missing car is passed over without ending the run.
        if (CarController* queued = liveCar(static_cast<int32_t>(j)))
            queued->SetProbkaPosition();
    }
    pulse(*this, HapticPulse::Medium);
    IsMove = true;
}

void PlayerController::physicsStep(float /*dt*/) {
    if (!IsMove || !PlayerPathFolower)
        return;
    // The body is pushed by what the follower covered in this step: the same
    // as its speed along the route, but nothing once the follower stands at
    // the route's end, so that the car comes to rest on its spot while the
    // parking is confirmed instead of running on at the floor speed. Standing
    // there, it no longer turns with the drift aim either, which swings on as
    // long as the follower runs.
    const float position = PlayerPathFolower->Position;
    // The clamp limits the push to one step at the follower's speed, so a jump in Position cannot
    // fling the car; speed() must not be negative, as the bounds have to be in order. Going from
    // 2.0 to 2.3 at speed 0.3 with CarBodySpeed 50 gives a push of 15.
    const float covered = std::clamp(position - folowerPosition_, 0.0f, PlayerPathFolower->speed());
    // Updated even when there is no live car, so skipped steps do not add up to one large push.
    folowerPosition_ = position;
    if (CarController* car = currentCar())
        car->MoveVoid(Player.get(), CarBodySpeed * covered, covered > 0.0f ? DriftLookAtNode.get() : nullptr);
}

void PlayerController::ParkingEffect(Object* NewParent) {
    if (CarController* car = currentCar())
        car->ParkingEffectVoid(NewParent, spotPosition());
}

void PlayerController::DopEffect(const Object* EffectObject, Object* NewParent) {
    if (!EffectObject || !world())
        return;
    Object* effect = world()->instantiate(*EffectObject, NewParent ? &NewParent->node() : nullptr);
    effect->node().setPosition(spotPosition());
    float yaw = 0.0f;
    if (ArrowTranform && ArrowTranform->node().childCount() > 0)
        yaw = ArrowTranform->node().child(0)->eulerAngles().y;
    // Only the yaw is replaced; the effect keeps its own pitch and roll. Without a spot child the
    // yaw is 0.
    const glm::vec3 own = effect->node().eulerAngles();
    effect->node().setEulerAngles({own.x, yaw, own.z});
}

void PlayerController::DropCar(Object* NewParent, bool EnabledObject) {
    if (CarController* car = currentCar())
        car->DropCar(NewParent, EnabledObject);
}

// Switches the current car off, then restores either that same car (last chance) or the one of the
// move before. On move 0 there is no earlier car and nothing is restored. MoveCount stays as it
// is.
void PlayerController::RevertCar(bool isLastChance) {
    CarController* current = currentCar();
    if (current)
        current->object().setActive(false);
    CarController* restored = isLastChance ? current : liveCar(MoveCount - 1);
    if (restored)
        restored->RevertCar(CarHolder.get(), pathController ? pathController->StartCarPos : glm::vec3(0.0f));
}

// Reaches the current car alone; queued and parked cars keep their state.
void PlayerController::SetTrails(bool State) {
    if (CarController* car = currentCar())
        car->SetTrails(State);
}

void PlayerController::SetDriftParticle(bool State) {
    if (CarController* car = currentCar())
        car->SetWheelParticles(State);
}

} // namespace tv
