#pragma once
// What the loader, the path input and the path follower ask of a world's
// game flow controller. The controller sits above them and implements this;
// they hold a Ref to it, laid out with the world.

#include "platform/core/Component.h"

namespace tv {

class GameFlowLink : public Component {
public:
    // Hands over from the loader once the profile is loaded.
    virtual void Initialization() = 0;
    // The level is lost: a release no longer launches the car.
    virtual bool loseBool() const = 0;

    // The follower's reports: the car has covered its route, or crashed.
    virtual void Wincheck() = 0;
    virtual void DinamycLose() = 0;
    virtual void StaticLose() = 0;
    virtual void LoseVoid(float newReloadTime) = 0;
};

} // namespace tv
