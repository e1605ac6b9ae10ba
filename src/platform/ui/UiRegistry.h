#pragma once
// The interface roots of one world (canvases and world-anchored widgets), in
// the order they came to life. Destroyed roots drop out by themselves.

#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <vector>

namespace tv {

class Canvas;
class WorldAnchor;

class UiRegistry : public WorldSystem {
public:
    explicit UiRegistry(World&) {}

    void add(Canvas* canvas);
    void add(WorldAnchor* anchor);
    // Live roots, pruned of destroyed ones.
    const std::vector<Ref<Canvas>>& canvases();
    const std::vector<Ref<WorldAnchor>>& anchors();

private:
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<WorldAnchor>> anchors_;
};

} // namespace tv
