#pragma once
// The play screen's driving values in one place: the drag gesture, the route
// markers, the launch and braking of the follower, the drift swing and the
// camera glide. Follower speeds are world units per physics step (0.02 s);
// the start speed and the braking are fractions of the path length, so a
// launch takes about the same time on every path while the floor is absolute.
//
// Tuned for player paths of 20-30 m: a 25 m path starts at 0.425 m/step
// (21 m/s), brakes to the floor of 0.12 m/step (6 m/s) just before the spot
// and parks after 1.8 s, 13.6 m/s on average. docs/driving.md lists the
// figures.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tv {

struct DrivingTuning {
    // Path drawing: a drag across the whole screen width moves the bend
    // point 20 m sideways, whatever the screen's pixel count.
    float SensivityX = 20.0f;
    int32_t ElementsCount = 12;
    // Route markers, metres per second.
    float ElementSpeed = 4.0f;

    // Launch: start speed and braking per step as fractions of the path
    // length, the floor in metres per step.
    float StartPlayerSpeed = 0.017f;
    float PlayerBreakCoef = 0.000135f;
    float MinPlayerSpeed = 0.12f;
    // Smoke and skid trails from 20 % of the route (L / Position < 5) to
    // 87 % (L / Position > 1.15).
    float MinEffectTime = 5.0f;
    float MaxEffectTime = 1.15f;
    // Follower speed (m/step) to car body velocity (m/s): one step's worth
    // per 0.02 s, so the body keeps pace with the follower.
    float CarBodySpeed = 50.0f;

    // Drift: the aim point rests 3 m ahead of the follower. It swings 0.17 m
    // sideways per metre driven over the first 62.5 % of the route (L /
    // Position > 1.6), about 40 degrees of nose angle on a 25 m path, and
    // swings back at 0.4 m per metre on a Usual move. Parallel moves pull it
    // in at the same rate and end about 80 degrees across; back-front moves
    // pull it behind the car, which ends facing backwards.
    glm::vec3 DriftRotatorStartPos{0.0f, 0.0f, 3.0f};
    float DriftSpeedPlus = 0.17f;
    float DriftSpeedMinus = 0.4f;
    float DriftOverDistance = 1.6f;

    // Camera rig: 8 % of the remaining way and angle per step, done within
    // 5 cm; a 20 m glide takes about 1.5 s.
    float CameraSpeed = 0.08f;
    float CameraRotateSpeed = 0.08f;
    float CameraMinDistance = 0.05f;
};

} // namespace tv
