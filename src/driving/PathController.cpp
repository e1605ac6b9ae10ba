#include "driving/PathController.h"

#include "driving/PathElementController.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

#include <glm/common.hpp>

#include <cmath>
#include <optional>

namespace tv {

namespace {

// A pointer is on the screen: a position beyond it (a script, a mouse held
// outside the window) counts as the screen's edge, so the bend stays within
// what a finger can give. Nothing is taken from a position that is not a number.
std::optional<glm::vec2> onScreen(glm::vec2 position, glm::ivec2 screenSize) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return std::nullopt;
    return glm::clamp(position, glm::vec2(0.0f), glm::vec2(glm::max(screenSize, glm::ivec2(0))));
}

// The first child of a path holds its markers.
Object* markerHolder(const BezierPathComponent* path) {
    if (!path || path->node().childCount() == 0)
        return nullptr;
    return &path->node().child(0)->object();
}

} // namespace

void PathController::SetupPath(const std::vector<Ref<BezierPathComponent>>& paths) {
    for (const Ref<BezierPathComponent>& path : paths)
        PathInitialization(path.get());
}

void PathController::PathInitialization(BezierPathComponent* path) {
    PathElementsCreating(path);
    // Markers stay hidden until a press on their move.
    if (Object* holder = markerHolder(path))
        holder->setActive(false);
}

void PathController::PathElementsCreating(BezierPathComponent* path) {
    Object* holder = markerHolder(path);
    World* w = world();
    if (!holder || !PathElement || !w)
        return;
    for (int32_t i = 0; i < ElementsCount; ++i) {
        Object* element = w->instantiate(*PathElement, &holder->node());
        PathElementController* marker = element->getComponent<PathElementController>();
        if (!marker)
            continue;
        marker->Initialization(path, ElementSpeed, i, ElementsCount, nullptr);
        marker->SetupPath();
    }
}

void PathController::SetPath(BezierPathComponent* path) {
    currentPath = path;
    ElementsHolder = markerHolder(path);
}

void PathController::SetIsControl(bool state) {
    IsControl = state;
    OnPointDownBool = false;
    if (state && uiController)
        uiController->SetMoveToControl();
}

void PathController::OnPointerDown(glm::vec2 screenPos) {
    if (!IsControl)
        return;
    const std::optional<glm::vec2> pointer = onScreen(screenPos, engine().input().screenSize());
    if (!pointer)
        return;
    OnPointDownBool = true;
    StartMousePos = glm::vec3(*pointer, 0.0f);
    if (CarHolder && CarHolder->node().childCount() > 0)
        StartCarPos = CarHolder->node().child(0)->localPosition();
    if (currentPath && MovePointObject) {
        Node& point = MovePointObject->node();
        if (Node* frame = point.parent())
            frame->setPositionAndRotation(currentPath->node().position(), currentPath->node().rotation());
        point.setLocalPosition(currentPath->point(path_point::kBend));
        StartPointPos = point.localPosition();
    }
    setMarkersVisible(true);
    if (uiController) {
        uiController->DisabledMoveToControl();
        uiController->SetOtmenaHodaButton(false);
    }
}

void PathController::OnDrag(glm::vec2 screenPos) {
    if (!IsControl || !OnPointDownBool)
        return;
    const float screenWidth = static_cast<float>(engine().input().screenSize().x);
    const std::optional<glm::vec2> pointer = onScreen(screenPos, engine().input().screenSize());
    if (screenWidth <= 0.0f || !pointer)
        return;
    CurentMousePos = glm::vec3(*pointer, 0.0f);
    MouseMoving = StartMousePos - CurentMousePos;
    // A share of the screen width, so the bend is the same on every screen.
    MouseMoving.x = SensivityX * MouseMoving.x / screenWidth;
    if (!currentPath || !MovePointObject)
        return;
    Node& point = MovePointObject->node();
    point.setLocalPosition({StartPointPos.x + MouseMoving.x, 0.0f, StartPointPos.z});
    currentPath->movePoint(path_point::kBend, point.localPosition());
    currentPath->rebuild();
    // The waiting car takes the yaw of the follower's look-at node, which faces
    // along the start of the path. The drag moves only the bend point, so the
    // start (points 0 and 1) and with it the yaw stay as they were: the car
    // turns once it drives.
    if (CarHolder && DriftLookAtNode) {
        Node& holder = CarHolder->node();
        holder.setRotation(DriftLookAtNode->node().rotation());
        const float yaw = holder.eulerAngles().y;
        holder.setEulerAngles({CarHolderEulerAngles.x, yaw, CarHolderEulerAngles.z});
        CarHolderEulerAngles.y = yaw;
    }
}

void PathController::OnPointerUp(glm::vec2) {
    if (!IsControl || !OnPointDownBool)
        return;
    setMarkersVisible(false);
    nudgeBend();
    const bool lost = gameController && gameController->loseBool();
    if (!lost && playerController)
        playerController->StartMove();
    OnPointDownBool = false;
}

void PathController::TimeIsOver() {
    setMarkersVisible(false);
    nudgeBend();
    OnPointDownBool = false;
}

void PathController::nudgeBend() {
    if (!currentPath)
        return;
    const glm::vec3 bend = currentPath->point(path_point::kBend);
    // Never exactly straight: an unbent path counts as bent towards +x.
    if (std::abs(bend.x) <= kMinBend) {
        currentPath->movePoint(path_point::kBend, {kMinBend, bend.y, bend.z});
        currentPath->rebuild();
    }
}

void PathController::ResetPath() {
    if (!currentPath || !MovePointObject)
        return;
    const glm::vec3 point = MovePointObject->node().localPosition();
    currentPath->movePoint(path_point::kBend, {0.0f, point.y, point.z});
    currentPath->rebuild();
}

void PathController::setMarkersVisible(bool visible) {
    if (ElementsHolder)
        ElementsHolder->setActive(visible);
}

} // namespace tv
