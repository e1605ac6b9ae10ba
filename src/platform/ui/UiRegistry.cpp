/*
 * Keeps the interface roots in the order they were added and drops dead references whenever a list
 * is asked for.
 */
#include "platform/ui/UiRegistry.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/WorldAnchor.h"

namespace tv {

void UiRegistry::add(Canvas* canvas) {
    canvases_.emplace_back(canvas);
}

void UiRegistry::add(WorldAnchor* anchor) {
    anchors_.emplace_back(anchor);
}

const std::vector<Ref<Canvas>>& UiRegistry::canvases() {
    // Erasing keeps the order of the survivors, which equal sort orders rely on.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    return canvases_;
}

const std::vector<Ref<WorldAnchor>>& UiRegistry::anchors() {
    std::erase_if(anchors_, [](const Ref<WorldAnchor>& a) { return !a; });
    return anchors_;
}

} // namespace tv
