#pragma once
// What the path follower and the path input ask of the player's car set:
// the parking type of the current move, the current car's drive effects and
// the launch on release. The car set implements it; the others hold a Ref
// to it, laid out with the world.

#include "platform/core/Component.h"

namespace tv {

class CarSetLink : public Component {
public:
    virtual bool isUsualParking() const = 0;
    virtual bool isParallelParking() const = 0;
    virtual bool isBackFrontParking() const = 0;
    virtual void SetTrails(bool State) = 0;
    virtual void SetDriftParticle(bool State) = 0;
    // Launches the waiting car along its bent path.
    virtual void StartMove() = 0;
};

} // namespace tv
