/*
 * Moves one distance, Position, along the current path and hangs the car's whole drive on it.
 * SetPath must come before StartMove, because the launch turns its fractions into speeds with that
 * path's length. From then on physicsStep brakes, advances, swings the aim point, switches
 * effects, tests for parking and places the node, in that order. A crash report only sets flags
 * and, if static, zeroes the speed; the following steps read them to stop the car and request the
 * reload.
 */
#include "driving/PathFolower.h"

#include "common/ScreenKit.h"
#include "common/Vocabulary.h"
#include "driving/CarController.h"
#include "driving/LookAtToTranform.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Haptics.h"

namespace tv {

namespace {

// The crashed car brakes harder than a normal run.
constexpr float kCrashBrakeFactor = 1.75f;
// Below this speed per step a crashed car counts as slowed down.
constexpr float kCrashSlowSpeed = 0.25f;
// Bends leaning the same way as the spot by less than this do not drift.
constexpr float kGentleBend = 4.0f;
// Distances stay this far inside the path's ends.
constexpr float kEndMargin = 0.01f;
// The reload delays after a static and a dynamic crash, seconds.
constexpr float kStaticReloadDelay = 1.0f;
constexpr float kDinamycReloadDelay = 0.8f;

} // namespace

void PathFolower::SetPath(BezierPathComponent* path) {
    if (!path)
        return;
    // Position is kept unless negative, so a new path starts at whatever distance the follower
    // already holds.
    currentPath = path;
    if (Position < 0.0f)
        Position = kEndMargin;
    placeOnPath();
    // The aim point goes back to rest before the look-at node turns, otherwise the node would face
    // the previous move's drift angle.
    if (DriftRotator)
        DriftRotator->node().setLocalPosition(DriftRotatorStartPos);
    if (lookAtToTranform)
        lookAtToTranform->UpdateLookAt();
    LoseBool = false;
    StaticLoseBool = false;
    LoseEvent = false;
    DinamycLoseBool = false;
}

void PathFolower::StartMove(const PathLaunch& launch, CarController* MyCar) {
    const float length = currentPath ? currentPath->length() : 0.0f;
    carController = MyCar;
    MinEffectTime = launch.MinEffectTime;
    MaxEffectTime = launch.MaxEffectTime;
    BreakCoef = launch.BreakCoef;
    MinSpeed = launch.MinSpeed;
    // With a StartSpeed of 0.017 and a BreakCoef of 0.000135, a 25 m path gives 0.425 m per step,
    // losing 0.003375 each step. Without a path both are zero.
    Speed = length * launch.StartSpeed;
    Breakes = length * BreakCoef;
    IsMoving = true;
}

void PathFolower::DinamycLose() {
    // The first crash wins: later reports of either kind are dropped until SetPath clears the
    // flag, so at most one of the two crash kinds is set.
    if (LoseBool)
        return;
    failurePulse();
    LoseBool = true;
    DinamycLoseBool = true;
    if (gameController)
        gameController->DinamycLose();
}

void PathFolower::StaticLose() {
    if (LoseBool)
        return;
    failurePulse();
    LoseBool = true;
    if (gameController)
        gameController->StaticLose();
    // Unlike a dynamic crash, which rolls on while braking, this halts the car, so the next moving
    // step goes straight to the stop and the reload.
    Speed = 0.0f;
    StaticLoseBool = true;
}

void PathFolower::physicsStep(float) {
    if (!currentPath)
        return;
    const float length = currentPath->length();
    if (IsMoving) {
        if (LoseBool) {
            Speed -= kCrashBrakeFactor * Breakes;
            if (Speed <= 0.0f) {
                Speed = 0.0f;
                LoseCarStop();
            }
            // The reload is requested while the car may still be rolling. On a 25 m path a dynamic
            // crash at 0.4 loses about 0.0059 per step and gets here after 26 steps, roughly half
            // a second.
            if (Speed < kCrashSlowSpeed)
                LoseReload();
        } else {
            Speed -= Breakes;
            if (Speed <= MinSpeed) {
                Speed = MinSpeed;
                if (TrailsEffectActive) {
                    TrailsEffectActive = false;
                    setTrails(false);
                }
                if (DriftEffectActive) {
                    DriftEffectActive = false;
                    setDriftParticle(false);
                }
            }
        }
        Position += Speed;
        Drifting(length);
        DriveEffects(length);
    }
    // The only parking test: the game flow ignores the calls after the first.
    if (length > 0.0f && Position / length > kParkedShare && gameController)
        gameController->Wincheck();
    // Parking does not clear IsMoving, so the follower keeps advancing and is pulled back to just
    // short of the end each step. A looping lookup at the full length could land at the start.
    if (Position >= length)
        Position = length - kEndMargin;
    else if (Position < 0.0f)
        Position = kEndMargin;
    placeOnPath();
}

void PathFolower::Drifting(float length) {
    if (!DriftRotator || Position <= 0.0f)
        return;
    // With the spot at x = 3, a bend of 2 drives without drift, while -1 or 5 drifts. A spot at
    // exactly 0 always drifts.
    const float bend = currentPath->point(path_point::kBend).x;
    const float spot = currentPath->point(path_point::kSpot).x;
    if ((spot > 0.0f && bend >= 0.0f && bend < kGentleBend) ||
        (spot < 0.0f && bend > -kGentleBend && bend <= 0.0f))
        return;
    // Falls towards 1 as the route is covered: 10 m into 25 m gives 2.5.
    const float r = length / Position;
    const float s = bend < 0.0f ? DriftSpeedPlus : -DriftSpeedPlus;
    Node& aimNode = DriftRotator->node();
    glm::vec3 aim = aimNode.localPosition();
    if ((playerController && playerController->isUsualParking())) {
        if (r > DriftOverDistance)
            aim.y += s * Speed;
        else if (bend < 0.0f && aim.y > 0.0f)
            aim.y -= DriftSpeedMinus * Speed;
        else if (bend >= 0.0f && aim.y < 0.0f)
            aim.y += DriftSpeedMinus * Speed;
    } else if ((playerController && playerController->isParallelParking())) {
        // Past the limit neither axis moves, so the car holds its angle into the spot.
        if (r > DriftOverDistance) {
            aim.y += s * Speed;
            if (aim.z > 0.0f)
                aim.z -= DriftSpeedPlus * Speed;
        }
    } else if ((playerController && playerController->isBackFrontParking())) {
        // Has no lower bound: from 3 m ahead, 25 m at 0.17 ends near -1.25, behind the car. The
        // sideways swing reverses halfway but is still about 1.25 when z crosses zero, so the nose
        // turns through the side.
        aim.z -= DriftSpeedPlus * Speed;
        aim.y += r > 2.0f ? s * Speed : -s * Speed;
    }
    aimNode.setLocalPosition(aim);
}

void PathFolower::DriveEffects(float length) {
    // After a crash the effects stay as they were until LoseCarStop ends them.
    if (Position <= 0.0f || LoseBool)
        return;
    const float r = length / Position;
    // With limits 5 and 1.15 on 25 m, effects start after 5 m and smoke ends near 21.7 m; parallel
    // skid marks last to about 24.2 m. They cannot restart afterwards, since the ratio is then
    // below the window.
    if (TrailsEffectActive) {
        if (r >= MaxEffectTime)
            return;
        if (DriftEffectActive) {
            DriftEffectActive = false;
            setDriftParticle(false);
        }
        // Parallel moves keep their skid marks a little longer.
        if (!(playerController && playerController->isParallelParking()) || r < 0.9f * MaxEffectTime)
            TrailsEffectActive = false;
        setTrails(TrailsEffectActive);
    } else if (MinEffectTime > r && r > MaxEffectTime) {
        DriftEffectActive = true;
        TrailsEffectActive = true;
        setDriftParticle(true);
        setTrails(true);
    }
}

void PathFolower::LoseCarStop() {
    DriftEffectActive = false;
    TrailsEffectActive = false;
    setDriftParticle(false);
    setTrails(false);
    IsMoving = false;
}

void PathFolower::LoseReload() {
    if (LoseEvent)
        return;
    LoseEvent = true;
    if (!gameController)
        return;
    if (StaticLoseBool)
        gameController->LoseVoid(kStaticReloadDelay);
    else if (DinamycLoseBool)
        gameController->LoseVoid(kDinamycReloadDelay);
}

void PathFolower::placeOnPath() {
    const VertexPath::Pose pose = currentPath->poseAtDistance(Position, EndOfPath::Loop);
    node().setPositionAndRotation(pose.point, pose.rotation);
}

void PathFolower::setTrails(bool state) {
    if (playerController)
        playerController->SetTrails(state);
}

void PathFolower::setDriftParticle(bool state) {
    if (playerController)
        playerController->SetDriftParticle(state);
}

void PathFolower::failurePulse() {
    pulse(*this, HapticPulse::Failure);
}

} // namespace tv
