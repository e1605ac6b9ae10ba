#pragma once
// Path drawing input. The player does not draw a free line: while the finger
// is down a sideways drag moves the middle anchor (point 3) of the move's
// prepared path along the path's local x, which bends the route between the
// fixed start and the fixed spot; the route markers show the shape; the
// release launches the car. The play area's pointer presses that no widget
// takes arrive here (this is the play world's pointer surface).

#include "common/GameFlowLink.h"
#include "common/GameScreens.h"
#include "driving/CarSetLink.h"
#include "platform/ui/PointerSurface.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tv {

class BezierPathComponent;

class PathController final : public ComponentOf<PathController, PointerSurface> {
public:
    // A bend closer to straight than this is nudged to it on release.
    static constexpr float kMinBend = 0.01f;

    Ref<BezierPathComponent> currentPath;
    float SensivityX = 0.0f;
    // One route marker; carries a PathElementController.
    Ref<Object> PathElement;
    int32_t ElementsCount = 0;
    float ElementSpeed = 0.0f;
    // A release launches its current car.
    Ref<CarSetLink> playerController;
    // The play HUD's drag hint and undo control.
    Ref<GameScreens> uiController;
    // A lost level keeps a release from launching the car.
    Ref<GameFlowLink> gameController;
    // Its parent is aligned with the current path at each press, so its local
    // position is a point in path space.
    Ref<Object> MovePointObject;
    Ref<Object> CarHolder;
    Ref<Object> DriftLookAtNode;
    Ref<Object> ElementsHolder;
    glm::vec3 StartMousePos{0.0f};
    glm::vec3 CurentMousePos{0.0f};
    glm::vec3 MouseMoving{0.0f};
    glm::vec3 StartPointPos{0.0f};
    glm::vec3 StartCarPos{0.0f};
    glm::vec3 CarHolderEulerAngles{0.0f};
    bool IsControl = false;
    bool OnPointDownBool = false;

    // Once per level build, with all its player paths in move order.
    void SetupPath(const std::vector<Ref<BezierPathComponent>>& paths);
    void PathInitialization(BezierPathComponent* path);
    void PathElementsCreating(BezierPathComponent* path);
    // Arms the input for one move's path.
    void SetPath(BezierPathComponent* path);
    void SetIsControl(bool state);

    // Pointer positions in screen pixels.
    void OnPointerDown(glm::vec2 screenPos);
    void OnDrag(glm::vec2 screenPos);
    void OnPointerUp(glm::vec2 screenPos);
    // Ends a press without launching the car.
    void TimeIsOver();
    // Straightens the bend.
    void ResetPath();

    void onPointerDown(const PointerEvent& e) override { OnPointerDown(e.position); }
    void onDrag(const PointerEvent& e) override { OnDrag(e.position); }
    void onPointerUp(const PointerEvent& e) override { OnPointerUp(e.position); }

    unsigned phases() const override { return 0; }

private:
    void setMarkersVisible(bool visible);
    void nudgeBend();
};

} // namespace tv
