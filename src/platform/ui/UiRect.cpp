/*
 * Helpers that turn common placements into anchors, size and pivot-relative position, and map a
 * flat angle to the node's rotation.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/Node.h"

#include <cmath>

namespace tv {

UiRect& UiRect::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

// Uses the pivot as it is now, so set the pivot first. With pivot 0.5 and insets 10 and 30 in a
// parent 100 wide, the size delta is -40 and the position -10: the rectangle runs from 10 to 70.
UiRect& UiRect::stretch(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = aMin;
    anchorMax = aMax;
    // Unity-style offsets expressed through size and position about the pivot.
    sizeDelta = -(insetMin + insetMax);
    anchoredPosition = insetMin * (glm::vec2(1.0f) - pivot) - insetMax * pivot;
    return *this;
}

// Read from where the x axis points, so the result lies within -180 to 180: 270 set comes back as
// -90.
float UiRect::rotationDegrees() const {
    const glm::vec3 x = node().localRotation() * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

void UiRect::setRotationDegrees(float degrees) {
    node().setLocalEulerAngles({0.0f, 0.0f, degrees});
}

} // namespace tv
