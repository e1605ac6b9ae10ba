#pragma once
// Scrolls the road map with a vertical drag and turns taps into level cards
// and offer videos. The camera rig glides to a scroll target that the drag
// moves along z, kept inside 70 < z < MaxZ (the road's end); or it follows
// the road-map car.
// A tap acts only when the press and the release hit the same tappable
// object; a drag of more than one unit, or a second finger, is no tap.
// The world's pointer surface hands it the pointer events; it reads only
// the pointer's current position.

#include "common/RoadMapLinks.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tv {

class RM_LevelPoint;
class RoadMapOffer;
class UiController;

class MapMoover final : public ComponentOf<MapMoover, MapMooverLink> {
public:
    // The scroll target's z stays strictly between these; the road's layout
    // moves MaxZ to its end.
    static constexpr float kMinZ = 70.0f;
    float MaxZ = 730.0f;

    // The camera rig: the node that carries the map camera.
    Ref<Object> CameraFollower;
    Ref<Object> CameraMovePoint;
    Ref<Camera> mainCamera;
    // Where the rig is first placed: the road-map car's holder.
    Ref<Object> roadMapCar;
    // The car on the road, once it is there.
    Ref<Object> Car;
    float Sensitivity_Y = 10.0f;
    float CameraSpeed = 6.0f;
    Ref<UiController> uiController;
    // Pointer positions in screen pixels, y growing upwards.
    glm::vec3 StartFingerPoint{0.0f};
    glm::vec3 ActiveFingerPoint{0.0f};
    // The scroll target's local position when the drag was anchored.
    glm::vec3 StartCamerarPos{0.0f};
    // True: the rig glides to the scroll target; false: it follows the car.
    bool IsMove = false;
    bool IsControl = false;
    int32_t TapCount = 0;
    // What the current tap pressed.
    Ref<RM_LevelPoint> rm_LevelPoint;
    Ref<RoadMapOffer> roadMapOffer;
    Ref<Object> HitTransform;
    Ray ray;
    RaycastHit hit;

    void Initialization() override;
    void SetMooverPosition() override;
    void SetCarTransform(Object* newCar);
    void SetIsMove(bool State) override { IsMove = State; }
    void SetControl(bool State) override { IsControl = State; }

    void OnPointerDown();
    void OnDrag();
    void OnPointerUp();

    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    // The pointer now, y up.
    glm::vec3 fingerPoint() const;
    // Casts the tap's ray through the pointer; the object hit if it is tappable.
    Object* castTap();
    void tapPress();
};

} // namespace tv
