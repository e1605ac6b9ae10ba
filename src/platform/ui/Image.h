#pragma once
// Image: a filled rectangle of the interface — a plain rounded rectangle, a
// built-in vector icon or a texture (a render target's texture id, for a 3D
// object rendered into the interface), tinted by its colour, optionally
// filled only in part (horizontally from the left, or radially clockwise
// from the top).

#include "platform/core/Component.h"
#include "platform/render/DrawList2D.h"

#include <glm/glm.hpp>

namespace tv {

// What an image shows; swapped whole (an affordable and an unaffordable look).
struct Sprite {
    Icon icon = Icon::None;    // None and no texture: a plain rectangle
    unsigned texture = 0;      // non-zero: a render target's texture
    float cornerRadius = 0.0f; // plain rectangle, reference pixels
    glm::vec4 color{1.0f};     // multiplies the image's colour
};

class Image final : public ComponentOf<Image> {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    // Takes pointer presses (and so hides what lies beneath from them).
    bool raycastTarget = true;
    // While shown, no interface control and no play-area surface gets input
    // (a full-screen input blocker), whatever is drawn above it.
    bool blocksAll = false;

    void setFillAmount(float amount);

    unsigned phases() const override { return 0; }
};

} // namespace tv
