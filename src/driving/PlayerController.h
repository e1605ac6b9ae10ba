#pragma once
// The player's cars of a level, one per player path, and the move in play.

#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace tv {

class BezierPathComponent;
class CameraController;

class PlayerController final : public ComponentOf<PlayerController> {
public:
    Ref<CameraController> cameraController;
    std::vector<Ref<Object>> Cars;
    Ref<Object> EffectParent;
    Ref<BezierPathComponent> CurrentPath;
    int32_t CurrentMove = 0;
    int32_t CurrentParkingType = 0;

    // Replaces the cars: one copy of carTemplate per path, at the path's pose.
    void CarSetup(const Object* carTemplate, Object* effectParent, int32_t carCount,
                  const std::vector<Ref<BezierPathComponent>>& paths);
    // Makes a move current and points the camera at its car.
    void SetCar(BezierPathComponent* path, int32_t moveIndex, int32_t parkingType);

    unsigned phases() const override { return 0; }
};

} // namespace tv
