#pragma once
// Which triangles of the fog plane are drawn, from its vertex densities.
// Triangles a unit clears wholly (every corner at or below 0) blend nothing
// in and are left out. On a plane made as a grid (MeshBuilder::plane), the
// cells at full fog (every corner at 1) are one colour: they are joined into
// rectangles, each a fan about a grid vertex inside it through every grid
// vertex on its edge, so the neighbouring cells still meet it edge to edge
// and no pixel falls between them. The picture stays the same and a plane
// of 128 x 128 cells draws a few hundred triangles in place of 32,768.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tv {

class FowPlaneCover {
public:
    FowPlaneCover() = default;
    // The plane's full index list (triangles) and its vertex count.
    FowPlaneCover(std::vector<uint32_t> indices, size_t vertexCount);

    // The indices to draw for these vertex colours (alpha = density, one per vertex).
    std::vector<uint32_t> indices(const std::vector<glm::vec4>& colors) const;
    // Cells a side when the plane is a grid, else 0.
    int gridCells() const { return cells_; }

private:
    std::vector<uint32_t> gridIndices(const std::vector<glm::vec4>& colors) const;

    std::vector<uint32_t> all_;
    size_t vertexCount_ = 0;
    int cells_ = 0;
    // The sign of a grid cell's triangles in (x, z) grid steps, which the
    // joined rectangles' triangles keep.
    float winding_ = 1.0f;
};

} // namespace tv
