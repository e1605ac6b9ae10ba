#pragma once
// The fog plane's vertices sorted into a grid of cells over the two widest
// axes of their local box, so that a unit's hole visits only the vertices
// near it instead of the whole plane.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tv {

class FowPlaneIndex {
public:
    FowPlaneIndex() = default;
    explicit FowPlaneIndex(const std::vector<glm::vec3>& vertices);

    // The vertices whose local position may lie in the box [lo, hi], and
    // some around it, appended to out; a box that is not finite takes all.
    void collect(const glm::vec3& lo, const glm::vec3& hi, std::vector<uint32_t>& out) const;

private:
    // Cell range [first, last] along one axis of the grid.
    bool cellRange(int grid, float lo, float hi, int& first, int& last) const;

    glm::ivec2 axes_{0, 1};
    glm::vec2 min_{0.0f};
    glm::vec2 cellSize_{1.0f};
    glm::ivec2 cells_{1, 1};
    // Vertices of cell c are order_[start_[c], start_[c + 1]).
    std::vector<uint32_t> start_;
    std::vector<uint32_t> order_;
};

} // namespace tv
