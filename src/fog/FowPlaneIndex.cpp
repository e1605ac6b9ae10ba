/*
 * Sorts a plane's vertices into a flat grid once, then answers box queries by copying out whole
 * cells. The constructor picks the grid axes, sizes the cells and fills start_ and order_ with a
 * counting sort. collect turns a box into one cell range per axis through cellRange and appends
 * the indices found there, so callers get candidates rather than exact hits.
 */
#include "fog/FowPlaneIndex.h"

#include <algorithm>
#include <cmath>

namespace tv {

FowPlaneIndex::FowPlaneIndex(const std::vector<glm::vec3>& vertices) {
    if (vertices.empty())
        return;
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The plane's own axes: the two along which it spreads most.
    const glm::vec3 extent = hi - lo;
    int thin = 0;
    for (int a = 1; a < 3; ++a)
        if (extent[a] < extent[thin])
            thin = a;
    axes_ = thin == 0 ? glm::ivec2(1, 2) : thin == 1 ? glm::ivec2(0, 2) : glm::ivec2(0, 1);
    // About 16 vertices a cell on a square grid of vertices.
    const int side =
        std::clamp(static_cast<int>(std::sqrt(static_cast<double>(vertices.size())) / 4.0), 1, 256);
    // For 4225 vertices side is 65 / 4 cut to 16, so 256 cells hold about 16 each.
    for (int g = 0; g < 2; ++g) {
        min_[g] = lo[axes_[g]];
        const float span = extent[axes_[g]];
        // An axis without spread gets one cell of size 1, which keeps the divisions by cellSize_
        // away from zero.
        cells_[g] = span > 0.0f ? side : 1;
        cellSize_[g] = span > 0.0f ? span / static_cast<float>(side) : 1.0f;
    }

    std::vector<uint32_t> cellOf(vertices.size());
    start_.assign(static_cast<size_t>(cells_.x * cells_.y) + 1, 0);
    for (size_t i = 0; i < vertices.size(); ++i) {
        glm::ivec2 c;
        // A vertex on the far edge works out to index side, one too many; the clamp puts it in the
        // last cell.
        for (int g = 0; g < 2; ++g)
            c[g] = std::clamp(static_cast<int>((vertices[i][axes_[g]] - min_[g]) / cellSize_[g]), 0,
                              cells_[g] - 1);
        cellOf[i] = static_cast<uint32_t>(c.y * cells_.x + c.x);
        // Counted one slot ahead so that the running sum yields starts: counts 2, 0, 3 become 0,
        // 2, 2, 5.
        ++start_[cellOf[i] + 1];
    }
    for (size_t c = 1; c < start_.size(); ++c)
        start_[c] += start_[c - 1];
    order_.resize(vertices.size());
    // Write cursors, one per cell; start_ itself must stay unchanged for collect.
    std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < vertices.size(); ++i)
        order_[next[cellOf[i]]++] = static_cast<uint32_t>(i);
}

bool FowPlaneIndex::cellRange(int grid, float lo, float hi, int& first, int& last) const {
    const float a = (lo - min_[grid]) / cellSize_[grid];
    const float b = (hi - min_[grid]) / cellSize_[grid];
    // Written as negations so that NaN fails too.
    if (!(b >= 0.0f) || !(a <= static_cast<float>(cells_[grid])))
        return false;
    // Limited to the grid before the cast, since converting a float too large for int is
    // undefined.
    first = std::max(0, static_cast<int>(std::floor(std::max(a, 0.0f))));
    last = std::min(cells_[grid] - 1,
                    static_cast<int>(std::floor(std::min(b, static_cast<float>(cells_[grid])))));
    return first <= last;
}

void FowPlaneIndex::collect(const glm::vec3& lo, const glm::vec3& hi, std::vector<uint32_t>& out) const {
    const bool finite = !glm::any(glm::isnan(lo)) && !glm::any(glm::isinf(lo)) && !glm::any(glm::isnan(hi)) &&
                        !glm::any(glm::isinf(hi));
    glm::ivec2 first{0}, last = cells_ - 1;
    if (finite)
        for (int g = 0; g < 2; ++g)
            if (!cellRange(g, lo[axes_[g]], hi[axes_[g]], first[g], last[g]))
                return;
    for (int y = first.y; y <= last.y; ++y)
        for (int x = first.x; x <= last.x; ++x) {
            const size_t c = static_cast<size_t>(y * cells_.x + x);
            out.insert(out.end(), order_.begin() + start_[c], order_.begin() + start_[c + 1]);
        }
}

} // namespace tv
