/*
 * Fits the reference layout into a window by the smaller axis ratio, and registers each new canvas
 * with its world's registry.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/World.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>

namespace tv {

float Canvas::scaleFor(glm::vec2 screen) const {
    // A zero or negative reference size would break the divisions below, so it means no scaling.
    if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f)
        return 1.0f;
    return std::min(screen.x / referenceSize.x, screen.y / referenceSize.y);
}

void Canvas::onCreate() {
    world()->system<UiRegistry>().add(this);
}

} // namespace tv
