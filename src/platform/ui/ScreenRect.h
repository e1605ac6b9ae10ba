#pragma once
// An axis-aligned rectangle in window pixels (origin top left, y down).

#include <glm/glm.hpp>

namespace tv {

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static ScreenRect fromXywh(float x, float y, float w, float h) { return {{x, y}, {x + w, y + h}}; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

} // namespace tv
