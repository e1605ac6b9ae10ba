#pragma once
// The interface of a world laid out for one window size: every shown
// interface object in drawing order (canvases by sort order, each depth first
// with later siblings on top; world-anchored roots first). Shown means active
// in the hierarchy, under an enabled canvas (or a world anchor whose point
// projects onto the screen), with no disabled canvas in between.

#include "platform/ui/ScreenRect.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace tv {

class World;
class Object;

// World point to window pixels; empty when the point is not in view.
using WorldProjection = std::function<std::optional<glm::vec2>(glm::vec3)>;

struct UiNode {
    Object* object = nullptr;
    int parent = -1;          // index of the nearest shown ancestor, -1 for roots
    ScreenRect rect;          // laid-out rectangle in its own space, before turning and scaling
    glm::mat3 toScreen{1.0f}; // that space to window pixels
    glm::vec2 pivot{0.5f};
    float rotationDegrees = 0.0f; // total, clockwise on screen
    glm::vec2 scale{1.0f};        // total
    float uiScale = 1.0f;         // reference pixels to window pixels
    float alpha = 1.0f;           // groups multiplied down
    glm::vec4 tint{1.0f};         // buttons' tints multiplied down
    bool interactable = true;     // groups
    bool blocksInput = true;      // groups

    // The window-pixel bounding box of the turned and scaled rectangle.
    ScreenRect screenBounds() const;
    bool contains(glm::vec2 screenPoint) const;
};

std::vector<UiNode> layoutInterface(World& world, glm::vec2 screenSize, const WorldProjection& projection);

} // namespace tv
