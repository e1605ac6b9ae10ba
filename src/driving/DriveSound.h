#pragma once
// The play world's car sound, read off the path follower: while a car drives
// its route the engine note rises with the follower's speed, and the tyres
// screech while the follower's drift effect is on. Both fade out once the
// car has parked, has crashed or waits for its move.

#include "platform/core/Component.h"

namespace tv {

class PathFolower;

class DriveSound final : public ComponentOf<DriveSound> {
public:
    Ref<PathFolower> pathFolower;
    // The engine note's pitch (a multiple of its base note) at rest and at
    // fullSpeed (m/s) and above.
    float idlePitch = 0.8f;
    float topPitch = 1.8f;
    float fullSpeed = 24.0f;
    float engineVolume = 0.6f;
    float screechVolume = 0.5f;

    // What the last frame asked for; 0 while silent.
    float enginePitch() const { return enginePitch_; }
    bool screeching() const { return screeching_; }

    void update(float dt) override;
    void onDisable() override;
    unsigned phases() const override { return kUpdate; }

private:
    // The current car is on its way and has not crashed.
    bool driving() const;

    float enginePitch_ = 0.0f;
    bool screeching_ = false;
};

} // namespace tv
