#pragma once
// The path follower: one per play world, it drives every player car of the
// level in turn. Each physics step it advances a distance along the move's
// path with a speed that brakes linearly to a floor, places its node there,
// swings the drift aim point by parking type, switches the car's smoke and
// skid trails, reports parking past 97.5 % of the path and brakes after a
// crash. Speeds and rates are per physics step, never scaled by the step time.
//
// The car set pushes the car's body along this node every step (speed()),
// and the car reports its crashes with DinamycLose / StaticLose.

#include "common/GameFlowLink.h"
#include "common/Vocabulary.h"
#include "driving/CarSetLink.h"

#include <glm/vec3.hpp>

namespace tv {

class BezierPathComponent;
class CarController;
class LookAtToTranform;

// What a launch gives the follower. The start speed and the braking scale
// with the path's length, so every route takes about as long; the floor does not.
struct PathLaunch {
    // Fraction of the path's length per physics step.
    float StartSpeed = 0.0f;
    // Fraction of the path's length the speed loses per physics step while braking.
    float BreakCoef = 0.0f;
    // Metres per physics step: braking stops at this speed.
    float MinSpeed = 0.0f;
    // The drift smoke and skid marks run while the path's length divided by
    // the distance covered lies between these (no unit; MinEffectTime is the larger).
    float MinEffectTime = 0.0f;
    float MaxEffectTime = 0.0f;
};

class PathFolower final : public ComponentOf<PathFolower> {
public:
    // Share of the path that counts as parked.
    static constexpr float kParkedShare = 0.975f;

    Ref<BezierPathComponent> currentPath;
    float Position = 0.0f;
    // Told when the car has covered its route or has crashed.
    Ref<GameFlowLink> gameController;
    // The move's parking type and the current car's drive effects.
    Ref<CarSetLink> playerController;
    float Speed = 0.0f;
    bool IsMoving = false;
    float BreakCoef = 0.0f;
    float MinSpeed = 0.0f;
    float Breakes = 0.0f;
    float MinEffectTime = 0.0f;
    float MaxEffectTime = 0.0f;
    Ref<Object> DriftRotator;
    Ref<LookAtToTranform> lookAtToTranform;
    bool LoseBool = false;
    bool StaticLoseBool = false;
    bool DinamycLoseBool = false;
    bool DriftEffectActive = false;
    bool TrailsEffectActive = false;
    bool LoseEvent = false;
    glm::vec3 DriftRotatorStartPos{0.0f};
    float DriftSpeedPlus = 0.0f;
    float DriftSpeedMinus = 0.0f;
    float DriftOverDistance = 0.0f;
    Ref<CarController> carController;

    float speed() const { return Speed; }

    void SetPath(BezierPathComponent* path);
    // Drives MyCar along the current path with the launch's speeds.
    void StartMove(const PathLaunch& launch, CarController* MyCar);
    void DinamycLose();
    void StaticLose();

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }
    // First in the drive chain: the car set pushes the car after it.
    int stepOrder() const override { return step_order::kPathFolower; }

private:
    void Drifting(float length);
    void DriveEffects(float length);
    void LoseCarStop();
    void LoseReload();
    void placeOnPath();
    void setTrails(bool state);
    void setDriftParticle(bool state);
    void failurePulse();
};

} // namespace tv
