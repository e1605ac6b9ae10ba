#include "driving/PathController.h"

#include "platform/bezier/BezierPathComponent.h"

namespace tv {

void PathController::SetupPath(const std::vector<Ref<BezierPathComponent>>& paths) {
    Paths = paths;
    CurrentPath = nullptr;
}

void PathController::SetPath(BezierPathComponent* path) {
    CurrentPath = path;
}

} // namespace tv
