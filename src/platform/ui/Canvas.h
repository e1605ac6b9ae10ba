#pragma once
// Canvas: the root of a screen interface. Its rectangle is the whole window;
// everything below it is laid out in reference pixels of a 1080 x 1920
// portrait layout, scaled by min(width / 1080, height / 1920). The smaller
// factor keeps the whole reference layout on screen: on a taller phone the
// extra height goes to stretched rectangles, on a wider window the extra
// width does, and nothing anchored to an edge is pushed off screen.
// Canvases draw in ascending sortOrder, equal orders in creation order.
// A disabled Canvas hides its subtree.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace tv {

class Canvas final : public ComponentOf<Canvas> {
public:
    glm::vec2 referenceSize{1080.0f, 1920.0f};
    int sortOrder = 0;

    // Reference pixels to window pixels for a window of that size.
    float scaleFor(glm::vec2 screen) const;

    void onCreate() override;
    unsigned phases() const override { return 0; }
};

// UiGroup: alpha and input settings for a subtree. Alpha multiplies down the
// tree; a non-interactable group makes every button and slider below it
// non-interactable (they still block input); a group that does not block
// input lets pointers pass through its graphics to what lies beneath.
class UiGroup final : public ComponentOf<UiGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksInput = true;
    // Starts afresh instead of inheriting the groups above.
    bool ignoreParentGroups = false;

    unsigned phases() const override { return 0; }
};

} // namespace tv
