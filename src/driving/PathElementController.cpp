#include "driving/PathElementController.h"

#include "hazards/ObstacleCarPathMooving.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"

namespace tv {

void PathElementController::Initialization(BezierPathComponent* newPath, float newSpeed, int32_t newIndex,
                                           int32_t newCount, ObstacleCarPathMooving* newCar) {
    Path = newPath;
    Speed = newSpeed;
    Index = newIndex;
    ElementCounts = newCount;
    obstacleCarPathMooving = newCar;
}

float PathElementController::spacing(float length) const {
    // A row without markers has no spacing to keep.
    return ElementCounts > 0 ? length / static_cast<float>(ElementCounts) : 0.0f;
}

void PathElementController::placeAt(float distance) {
    const VertexPath::Pose pose = Path->poseAtDistance(distance, EndOfPath::Loop);
    node().setPositionAndRotation(pose.point, pose.rotation);
}

void PathElementController::SetupPath() {
    if (!Path)
        return;
    // On a 24 m path with 12 markers the spacing is 2 m, so index 3 starts at 6 m.
    const float offset = spacing(Path->length()) * static_cast<float>(Index);
    // A traffic marker takes the offset into its own running distance; a player marker keeps it
    // apart, so the row restarts together.
    if (obstacleCarPathMooving) {
        MyDistanceTraveled = offset;
        placeAt(MyDistanceTraveled);
        return;
    }
    MyDistanceTraveled = 0.0f;
    MyPosition = offset;
    placeAt(MyPosition);
}

void PathElementController::ResetPath() {
    // MyPosition is the place last set by SetupPath or update, not the start of the row.
    if (Path)
        placeAt(MyPosition);
}

void PathElementController::update(float dt) {
    if (!Path)
        return;
    // The length is read every frame so that the row follows a bend in progress.
    const float length = Path->length();
    MyDistanceTraveled += Speed * dt;
    if (MyDistanceTraveled > length)
        MyDistanceTraveled = 0.0f;
    // A marker is only seen: in a frame nobody draws it keeps its running
    // distance and is put there in the next frame that is drawn.
    const bool seen = engine().frameWillBeDrawn();
    if (!obstacleCarPathMooving) {
        MyPosition = MyDistanceTraveled + spacing(length) * static_cast<float>(Index);
        if (seen)
            placeAt(MyPosition);
        return;
    }
    if (seen)
        placeAt(MyDistanceTraveled);
    if (meshRenderer)
        meshRenderer->setEnabled(MyDistanceTraveled >= obstacleCarPathMooving->carPosition());
}

} // namespace tv
