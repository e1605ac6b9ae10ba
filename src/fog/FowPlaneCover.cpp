/*
 * Turns the fog plane's vertex densities into the list of triangles to draw. The constructor keeps
 * the full index list and checks whether it is a regular square grid; only then does it set
 * cells_, and indices() uses that to choose between joining cells in gridIndices and a plain
 * filter that drops cleared triangles. Nothing is kept between calls, so each result depends only
 * on the stored plane and the colours passed in.
 */
#include "fog/FowPlaneCover.h"

#include <cmath>
#include <utility>

namespace tv {

namespace {

// Densities are not clamped and can be negative near a unit, hence the test for at or below 0.
bool clear(float alpha) {
    return alpha <= 0.0f;
}

// Its sign tells which way the turn from a to b goes; triangle() compares it with winding_.
float cross(glm::ivec2 a, glm::ivec2 b) {
    return static_cast<float>(a.x * b.y - a.y * b.x);
}

} // namespace

FowPlaneCover::FowPlaneCover(std::vector<uint32_t> indices, size_t vertexCount)
    : all_(std::move(indices)), vertexCount_(vertexCount) {
    // A grid of n x n cells has (n + 1)^2 vertices in rows and two triangles
    // a cell, the cells in rows, both cut along the same diagonal.
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertexCount)))) - 1;
    // For 16641 vertices the root is 129, so n is 128 and 98304 indices are expected. For 10
    // vertices n rounds to 2, whose 9 vertices do not match, and the plane stays a non-grid.
    // Passing also guarantees the six indices read next.
    if (n < 1 || static_cast<size_t>((n + 1) * (n + 1)) != vertexCount ||
        all_.size() != static_cast<size_t>(6 * n * n))
        return;
    const auto row = static_cast<uint32_t>(n + 1);
    const uint32_t first[6] = {all_[0], all_[1], all_[2], all_[3], all_[4], all_[5]};
    const bool a = first[0] == 0 && first[1] == row && first[2] == 1 && first[3] == 1 && first[4] == row &&
                   first[5] == row + 1;
    const bool b = first[0] == 0 && first[1] == 1 && first[2] == row && first[3] == 1 &&
                   first[4] == row + 1 && first[5] == row;
    if (!a && !b)
        return;
    // Each cell must repeat the first cell's pattern shifted by its base vertex. With n = 2, the
    // cell at (1, 1) has base 4, so the pattern 0, 3, 1, 1, 3, 4 must appear as 4, 7, 5, 5, 7, 8.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const uint32_t base = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
            const size_t at = 6 * (static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x));
            for (int k = 0; k < 6; ++k)
                if (all_[at + static_cast<size_t>(k)] != base + first[k])
                    return;
        }
    // Set only once every cell has matched, since gridIndices finds a cell's triangles by position
    // alone.
    cells_ = n;
    // (0, 0) -> (0, 1) -> (1, 0) turns one way, (0, 0) -> (1, 0) -> (0, 1) the other.
    winding_ = a ? -1.0f : 1.0f;
}

std::vector<uint32_t> FowPlaneCover::indices(const std::vector<glm::vec4>& colors) const {
    // With a different number of colours the lookups below could run out of range, so the whole
    // plane is drawn.
    if (colors.size() != vertexCount_)
        return all_;
    if (cells_ > 0)
        return gridIndices(colors);
    std::vector<uint32_t> out;
    out.reserve(all_.size());
    for (size_t t = 0; t + 2 < all_.size(); t += 3) {
        const uint32_t i = all_[t], j = all_[t + 1], k = all_[t + 2];
        // The range tests come first so that a bad index never reaches the colours; such a
        // triangle is kept.
        if (i >= vertexCount_ || j >= vertexCount_ || k >= vertexCount_ ||
            !(clear(colors[i].a) && clear(colors[j].a) && clear(colors[k].a)))
            out.insert(out.end(), {i, j, k});
    }
    return out;
}

std::vector<uint32_t> FowPlaneCover::gridIndices(const std::vector<glm::vec4>& colors) const {
    const int n = cells_;
    const auto row = static_cast<size_t>(n + 1);
    const auto vertex = [row](glm::ivec2 p) {
        return static_cast<uint32_t>(static_cast<size_t>(p.y) * row + static_cast<size_t>(p.x));
    };
    // kJoined marks full cells already drawn, so the scan does not emit them again.
    enum Kind : uint8_t { kMixed, kFull, kClear, kJoined };
    std::vector<uint8_t> kind(static_cast<size_t>(n) * static_cast<size_t>(n));
    const auto at = [n](int x, int z) {
        return static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x);
    };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float c[4] = {colors[vertex({x, z})].a, colors[vertex({x + 1, z})].a,
                                colors[vertex({x, z + 1})].a, colors[vertex({x + 1, z + 1})].a};
            const bool full = c[0] == 1.0f && c[1] == 1.0f && c[2] == 1.0f && c[3] == 1.0f;
            const bool none = clear(c[0]) && clear(c[1]) && clear(c[2]) && clear(c[3]);
            kind[at(x, z)] = full ? kFull : none ? kClear : kMixed;
        }

    std::vector<uint32_t> out;
    const auto cell = [&](int x, int z) {
        const auto from = all_.begin() + static_cast<std::ptrdiff_t>(6 * at(x, z));
        out.insert(out.end(), from, from + 6);
    };
    const auto triangle = [&](glm::ivec2 p, glm::ivec2 q, glm::ivec2 r) {
        // Swapping two corners flips the triangle to the plane's own facing. Centre (1, 1) with
        // edge (0, 0) to (1, 0) gives +1: kept when winding_ is 1, swapped when it is -1.
        if (cross(q - p, r - p) * winding_ < 0.0f)
            std::swap(q, r);
        out.insert(out.end(), {vertex(p), vertex(q), vertex(r)});
    };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            if (kind[at(x, z)] == kMixed)
                cell(x, z);
            if (kind[at(x, z)] != kFull)
                continue;
            // The widest run of full cells from here, then as many rows down as hold it whole.
            int x1 = x;
            // Joined cells no longer count as kFull, so rectangles cannot overlap.
            while (x1 < n && kind[at(x1, z)] == kFull)
                ++x1;
            const auto wholeRow = [&](int j) {
                for (int i = x; i < x1; ++i)
                    if (kind[at(i, j)] != kFull)
                        return false;
                return true;
            };
            int z1 = z + 1;
            while (z1 < n && wholeRow(z1))
                ++z1;
            for (int j = z; j < z1; ++j)
                for (int i = x; i < x1; ++i)
                    kind[at(i, j)] = kJoined;
            // A strip one cell wide or high has every vertex on its edge; a 5 x 1 strip is emitted
            // as its five cells.
            if (x1 - x < 2 || z1 - z < 2) {
                // No grid vertex inside to fan about: the cells as they are.
                for (int j = z; j < z1; ++j)
                    for (int i = x; i < x1; ++i)
                        cell(i, j);
                continue;
            }
            // Both sides are at least 2 here, so the halved offset lands strictly inside: a width
            // of 5 from x = 0 gives 2.
            const glm::ivec2 centre(x + (x1 - x) / 2, z + (z1 - z) / 2);
            // The four loops walk the edge one grid step at a time, one triangle a step. A 10 x 6
            // rectangle takes 32 triangles in place of 120.
            for (int i = x; i < x1; ++i)
                triangle(centre, {i, z}, {i + 1, z});
            for (int j = z; j < z1; ++j)
                triangle(centre, {x1, j}, {x1, j + 1});
            for (int i = x1; i > x; --i)
                triangle(centre, {i, z1}, {i - 1, z1});
            for (int j = z1; j > z; --j)
                triangle(centre, {x, j}, {x, j - 1});
        }
    return out;
}

} // namespace tv
