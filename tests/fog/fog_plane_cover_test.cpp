#include "fog/FowPlaneCover.h"
#include "fog/FowPlaneTemplate.h"
#include "platform/core/ObjectStore.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

namespace {

constexpr int kCells = 12;
constexpr int kRow = kCells + 1;

std::shared_ptr<Mesh> templatePlane() {
    const auto prefab = buildFowPlaneTemplate(kFowLayer, kCells);
    return prefab->root().getComponent<MeshRenderer>()->mesh;
}

glm::ivec2 gridPoint(uint32_t vertex) {
    return {static_cast<int>(vertex) % kRow, static_cast<int>(vertex) / kRow};
}

// Twice the area of a triangle in grid steps.
int doubleArea(glm::ivec2 a, glm::ivec2 b, glm::ivec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// A cell is clear when its four corners are at or below 0.
bool cellClear(const std::vector<glm::vec4>& colors, int x, int z) {
    return colors[z * kRow + x].a <= 0.0f && colors[z * kRow + x + 1].a <= 0.0f &&
           colors[(z + 1) * kRow + x].a <= 0.0f && colors[(z + 1) * kRow + x + 1].a <= 0.0f;
}

// What the drawn triangles must be, whatever the join: no triangle wholly
// clear, exactly the area of the cells not clear, and watertight, so that an
// edge only one triangle uses is a single cell side on the drawn area's
// outline (a longer one would leave a T-junction, where pixels can fall
// between the neighbours).
void expectCover(const FowPlaneCover& cover, const std::vector<glm::vec4>& colors, const std::string& name) {
    SCOPED_TRACE(name);
    const std::vector<uint32_t> indices = cover.indices(colors);
    ASSERT_EQ(indices.size() % 3, 0u);
    int drawnArea = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const uint32_t v[3] = {indices[t], indices[t + 1], indices[t + 2]};
        const int area = doubleArea(gridPoint(v[0]), gridPoint(v[1]), gridPoint(v[2]));
        EXPECT_GT(area, 0) << "no degenerate triangles";
        drawnArea += area;
        EXPECT_FALSE(colors[v[0]].a <= 0.0f && colors[v[1]].a <= 0.0f && colors[v[2]].a <= 0.0f);
        for (int k = 0; k < 3; ++k)
            ++edges[std::minmax(v[k], v[(k + 1) % 3])];
    }
    int shownArea = 0;
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x)
            shownArea += cellClear(colors, x, z) ? 0 : 2;
    EXPECT_EQ(drawnArea, shownArea);
    for (const auto& [edge, uses] : edges) {
        EXPECT_LE(uses, 2);
        if (uses != 1)
            continue;
        const glm::ivec2 a = gridPoint(edge.first), b = gridPoint(edge.second);
        const glm::ivec2 d = glm::abs(b - a);
        ASSERT_EQ(d.x + d.y, 1) << "a long edge on its own at " << a.x << "," << a.y << " - " << b.x << ","
                                << b.y;
        // The cells on either side of the edge: one drawn, the other clear or off the plane.
        const glm::ivec2 lo = glm::min(a, b);
        const glm::ivec2 left = d.x == 1 ? glm::ivec2(lo.x, lo.y - 1) : glm::ivec2(lo.x - 1, lo.y);
        const auto outside = [&](glm::ivec2 c) {
            return c.x < 0 || c.y < 0 || c.x >= kCells || c.y >= kCells || cellClear(colors, c.x, c.y);
        };
        EXPECT_NE(outside(left), outside(lo)) << "an edge inside the drawn area at " << a.x << "," << a.y;
    }
}

TEST(FogPlaneCover, JoinsTheFullFogAndLeavesOutWhatIsClearWithoutGaps) {
    const auto plane = templatePlane();
    const FowPlaneCover cover(plane->indices(), plane->vertices().size());
    ASSERT_EQ(cover.gridCells(), kCells);
    const size_t n = plane->vertices().size();

    std::vector<glm::vec4> full(n, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    expectCover(cover, full, "all fog");
    EXPECT_EQ(cover.indices(full).size(), 3u * 4u * kCells) << "one fan round the whole plane";

    std::vector<glm::vec4> none(n, glm::vec4(0.0f, 0.0f, 0.0f, -0.5f));
    EXPECT_TRUE(cover.indices(none).empty());

    // A hole cleared in the middle, with its soft edge; one off a corner;
    // a lone vertex a little clear; thin runs of fog between holes.
    std::vector<glm::vec4> holes = full;
    for (int z = 0; z < kRow; ++z)
        for (int x = 0; x < kRow; ++x) {
            const float d2 = static_cast<float>((x - 6) * (x - 6) + (z - 5) * (z - 5));
            const float c2 = static_cast<float>(x * x + (z - kCells) * (z - kCells));
            holes[z * kRow + x].a = std::min({1.0f, d2 / 9.0f - 0.3f, c2 / 4.0f - 0.2f});
        }
    holes[2 * kRow + 10].a = 0.7f;
    for (int z = 0; z < kRow; ++z)
        holes[z * kRow + 9].a = -1.0f;
    expectCover(cover, holes, "holes");
    EXPECT_LT(cover.indices(holes).size(), plane->indices().size());
}

TEST(FogPlaneCover, APlaneThatIsNoGridOnlyLeavesOutClearTriangles) {
    const Mesh box = MeshBuilder().box({1, 1, 1}).build();
    const FowPlaneCover cover(box.indices(), box.vertices().size());
    EXPECT_EQ(cover.gridCells(), 0);
    std::vector<glm::vec4> colors(box.vertices().size(), glm::vec4(1.0f));
    EXPECT_EQ(cover.indices(colors), box.indices());
    // Clear the first triangle's corners: it alone goes.
    for (int k = 0; k < 3; ++k)
        colors[box.indices()[static_cast<size_t>(k)]].a = 0.0f;
    const std::vector<uint32_t> drawn = cover.indices(colors);
    EXPECT_EQ(drawn.size(), box.indices().size() - 3);
    // Colours that do not match the vertices draw the whole plane.
    EXPECT_EQ(cover.indices({}), box.indices());
}

} // namespace

} // namespace tv::test
