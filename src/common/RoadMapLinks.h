#pragma once
// What the interface controller asks of the road map's parts. The road map
// sits above the interface and implements these; the controller holds Refs
// to them, laid out with the road-map world.

#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace tv {

class Animation;
class GameScreens;

// The rewarded-video money offer beside the current level's point.
class MapOfferLink : public Component {
public:
    // Hides the offer for the rest of the visit.
    virtual void DeactiveObject() = 0;
};

// One level's point on the road.
class LevelPointLink : public Component {
public:
    // Numbers the point and hands it the interface it opens level cards on.
    virtual void SetIndex(int32_t Value, GameScreens* NewUIController) = 0;
    virtual void SetLock() = 0;
    virtual void SetUnlock() = 0;
    virtual void SetSelect(bool State) = 0;
    virtual void DisabledStars() = 0;
    virtual void SetLocalPositionHolder(float newY) = 0;

    virtual int32_t index() const = 0;
    // Distance along the road-map path.
    virtual float pointPosition() const = 0;
    // The lifting node, and the three star icons in order.
    virtual Object* holder() const = 0;
    virtual const std::vector<Ref<Object>>& stars() const = 0;
    virtual Animation* selectAnim() const = 0;
    virtual Animation* lockAnim() const = 0;
    virtual Animation* unlockAnim() const = 0;
};

// Scrolling the map and its taps.
class MapMooverLink : public Component {
public:
    virtual void Initialization() = 0;
    virtual void SetMooverPosition() = 0;
    virtual void SetIsMove(bool State) = 0;
    virtual void SetControl(bool State) = 0;
};

// The player's car on the road.
class RoadMapCarLink : public Component {
public:
    // Stands the car before the point at newCarPos, aiming at the one at newMovePointPos.
    virtual void Initizalization(float newCarPos, float newMovePointPos, const Object* CarObject) = 0;
    virtual void SetMove() = 0;
    virtual bool isMove() const = 0;
    virtual bool effectDone1() const = 0;
    virtual bool effectDone2() const = 0;
};

// Lays the road and its level points out once the profile tells how far the
// player has come: points for levels 0 .. count - 1, in level order.
class RoadMapPointsLink : public Component {
public:
    virtual std::vector<LevelPointLink*> LayOutLevelPoints(int32_t count) = 0;
};

} // namespace tv
