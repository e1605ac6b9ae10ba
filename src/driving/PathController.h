#pragma once
// Path drawing input: knows the level's player paths and the one the player
// bends in the current move.

#include "platform/core/Component.h"

#include <vector>

namespace tv {

class BezierPathComponent;

class PathController final : public ComponentOf<PathController> {
public:
    std::vector<Ref<BezierPathComponent>> Paths;
    Ref<BezierPathComponent> CurrentPath;

    // Once per level build.
    void SetupPath(const std::vector<Ref<BezierPathComponent>>& paths);
    // Arms the input for one move's path.
    void SetPath(BezierPathComponent* path);

    unsigned phases() const override { return 0; }
};

} // namespace tv
