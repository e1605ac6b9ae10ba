/*
 * Turns pointer events into road-map scrolling and taps, while each update moves the camera rig. A
 * press remembers what it hit and anchors the drag. Dragging moves only the scroll target, which
 * the rig then eases towards. The release casts again and acts if it hits the remembered point's
 * object. With IsMove off, the rig takes its z from the car instead.
 */
#include "roadmap/MapMoover.h"

#include "common/Vocabulary.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "roadmap/RM_LevelPoint.h"
#include "roadmap/RoadMapOffer.h"
#include "ui/UiController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Taps reach as far as the map goes.
constexpr float kTapRayLength = 10000.0f;

bool tappable(const Object& o) {
    return o.compareTag(tag::kMapLevelPoint) || o.compareTag(tag::kMapRewardOffer);
}

} // namespace

void MapMoover::Initialization() {
    if (CameraFollower)
        CameraFollower->node().setPosition({0.0f, 0.0f, roadMapCar ? roadMapCar->node().position().z : 0.0f});
    // The rig must be placed first: the target copies its position, so the first glide has no
    // distance to cover.
    SetMooverPosition();
    IsMove = true;
}

void MapMoover::SetMooverPosition() {
    if (CameraMovePoint && CameraFollower)
        CameraMovePoint->node().setPosition(CameraFollower->node().position());
}

void MapMoover::SetCarTransform(Object* newCar) {
    Car = newCar;
}

glm::vec3 MapMoover::fingerPoint() const {
    const Input& input = engine().input();
    const glm::vec2 p = input.pointerPosition();
    // Flips y to grow upwards: on a 2340-pixel-high screen, a pointer at y 300 becomes 2040.
    return {p.x, static_cast<float>(input.screenSize().y) - p.y, 0.0f};
}

Object* MapMoover::castTap() {
    // Cleared before any early return, so a failed cast leaves no object from an earlier tap.
    HitTransform = nullptr;
    if (!mainCamera || !world())
        return nullptr;
    ray = mainCamera->screenPointToRay(engine().input().pointerPosition());
    // The points are trigger zones, so that the road-map car drives through them.
    if (!world()->system<PhysicsWorld>().raycast(ray.origin, ray.direction, kTapRayLength, &hit,
                                                 PhysicsWorld::kAllLayers, true))
        return nullptr;
    HitTransform = hit.object;
    return HitTransform && tappable(*HitTransform) ? HitTransform.get() : nullptr;
}

void MapMoover::tapPress() {
    Object* pressed = castTap();
    if (!pressed)
        return;
    // Looked up for offers too, because the release compares its hit with this component's object.
    rm_LevelPoint = pressed->getComponent<RM_LevelPoint>();
    if (pressed->compareTag(tag::kMapRewardOffer)) {
        roadMapOffer = pressed->getComponent<RoadMapOffer>();
        if (roadMapOffer)
            roadMapOffer->PressedVoid();
    }
}

void MapMoover::OnPointerDown() {
    if (!IsControl)
        return;
    // A second finger starts no tap and leaves the drag's anchor where it is.
    if (TapCount++ != 0)
        return;
    tapPress();
    // Pulls the target back to the rig before the anchor is read. This ends any unfinished glide,
    // so the drag starts from the view on screen.
    SetMooverPosition();
    StartFingerPoint = fingerPoint();
    if (CameraMovePoint)
        StartCamerarPos = CameraMovePoint->node().localPosition();
}

void MapMoover::OnDrag() {
    if (!IsControl || TapCount != 1 || !CameraMovePoint)
        return;
    ActiveFingerPoint = fingerPoint();
    const glm::ivec2 screen = engine().input().screenSize();
    if (screen.x <= 0 || screen.y <= 0)
        return;
    // Whole numbers: 2 on a 1080 x 2340 screen, 1 on a 1080 x 1920 one.
    const int aspect = screen.y / screen.x;
    // A finger moving down raises z. With Sensitivity_Y at 10, 234 pixels on a 1080 x 2340 screen
    // give 234 / 2340 * 20 = 2 units.
    const float delta = (StartFingerPoint.y - ActiveFingerPoint.y) / static_cast<float>(screen.y) *
                        (Sensitivity_Y * static_cast<float>(aspect));
    const float z = StartCamerarPos.z + delta;
    Node& target = CameraMovePoint->node();
    if (z > kMinZ && z < MaxZ) {
        const glm::vec3 p = target.localPosition();
        target.setLocalPosition({p.x, p.y, z});
    } else {
        // At a limit the drag starts afresh from here, so reversing moves the map back at once.
        StartFingerPoint.y = ActiveFingerPoint.y;
        StartCamerarPos.z = target.localPosition().z;
    }
    if (std::abs(delta) > 1.0f) {
        rm_LevelPoint = nullptr;
        if (roadMapOffer)
            roadMapOffer->UnpressedVoid();
        roadMapOffer = nullptr;
    }
}

void MapMoover::OnPointerUp() {
    if (!IsControl)
        return;
    // The floor at zero covers a release whose press was not counted because control was off.
    TapCount = std::max(TapCount - 1, 0);
    if (rm_LevelPoint) {
        Object* released = castTap();
        if (released && released == &rm_LevelPoint->object()) {
            // A pending offer takes precedence over choosing the level on the same object.
            if (roadMapOffer) {
                roadMapOffer->UnpressedVoid();
                if (uiController)
                    uiController->RewardRoadMapOffer(roadMapOffer.get());
                roadMapOffer = nullptr;
            } else {
                rm_LevelPoint->ChooseLevel();
            }
        }
    }
    if (roadMapOffer)
        roadMapOffer->UnpressedVoid();
    roadMapOffer = nullptr;
    rm_LevelPoint = nullptr;
}

void MapMoover::update(float dt) {
    if (!CameraFollower)
        return;
    Node& rig = CameraFollower->node();
    if (IsMove) {
        if (!CameraMovePoint)
            return;
        const glm::vec3 from = rig.position();
        const glm::vec3 to = CameraMovePoint->node().position();
        // At speed 6 and a dt of 1/60, each update covers a tenth of the remaining distance. The
        // clamp stops a long frame from overshooting the target, and gaps up to 0.1 are left
        // alone.
        if (glm::distance(from, to) > 0.1f)
            rig.setPosition(glm::mix(from, to, std::clamp(CameraSpeed * dt, 0.0f, 1.0f)));
    } else if (Car) {
        rig.setPosition({0.0f, 0.0f, Car->node().position().z});
    }
}

} // namespace tv
