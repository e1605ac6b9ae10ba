#pragma once
// UiRect: the placement of an interface object inside its parent's rectangle.
// Coordinates run like the window's: x right, y down, (0, 0) the top-left
// corner. Anchors are fractions of the parent rectangle; offsets and sizes are
// in reference pixels (the canvas scales them to the window). The rectangle
// turns and scales about its pivot with its node's local rotation (about z;
// positive z turns counter-clockwise on screen) and local scale.
//
//   size       = (anchorMax - anchorMin) * parent size + sizeDelta
//   pivot lies at lerp(anchorMin, anchorMax, pivot) in the parent + anchoredPosition

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace tv {

class UiRect final : public ComponentOf<UiRect> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};

    // A fixed-size rectangle at one anchor point of the parent.
    UiRect& place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Stretched between two anchors, inset by the given edge offsets
    // (positive insets shrink it).
    UiRect& stretch(glm::vec2 aMin = glm::vec2(0.0f), glm::vec2 aMax = glm::vec2(1.0f),
                    glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));
    UiRect& setPivot(glm::vec2 p) {
        pivot = p;
        return *this;
    }

    // Turn about the pivot, degrees; positive is counter-clockwise on screen.
    float rotationDegrees() const;
    void setRotationDegrees(float degrees);

    unsigned phases() const override { return 0; }
};

} // namespace tv
