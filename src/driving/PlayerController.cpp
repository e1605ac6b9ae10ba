#include "driving/PlayerController.h"

#include "cameras/CameraController.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace tv {

void PlayerController::CarSetup(const Object* carTemplate, Object* effectParent, int32_t carCount,
                                const std::vector<Ref<BezierPathComponent>>& paths) {
    World* w = world();
    for (const Ref<Object>& car : Cars)
        if (car && w)
            w->destroy(car.get());
    Cars.clear();
    EffectParent = effectParent;
    if (!carTemplate || !w)
        return;
    for (int32_t i = 0; i < carCount && static_cast<size_t>(i) < paths.size(); ++i) {
        const BezierPathComponent* path = paths[static_cast<size_t>(i)].get();
        if (!path)
            continue;
        const Node& pose = path->node();
        Cars.push_back(w->instantiate(*carTemplate, pose.position(), pose.rotation(), &node()));
    }
}

void PlayerController::SetCar(BezierPathComponent* path, int32_t moveIndex, int32_t parkingType) {
    CurrentPath = path;
    CurrentMove = moveIndex;
    CurrentParkingType = parkingType;
    if (cameraController && path)
        cameraController->SetCamMove(true, &path->node());
}

} // namespace tv
