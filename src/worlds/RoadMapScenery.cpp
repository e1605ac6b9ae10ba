/*
 * Turns a road path into the countryside around it and builds the small solid models that go with
 * the map's points. sampleRoad walks the path into evenly spaced samples on the ground plane, and
 * layOutScenery lays the meadow from them, then the road, the rivers and the countryside. The last
 * three write into one shared set of mesh builders, split by z, which become world objects only at
 * the end, so whatever is to show must be written before that step. Placement is decided by
 * distance to the road samples, distance to the river curves and a growing list of taken spots,
 * with one seeded random source behind it. The model functions at the end stand apart from this
 * and build each mesh around its own origin.
 */
#include "worlds/RoadMapScenery.h"

#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace tv {

namespace {

// The map's extent: the road runs inside 70 < z < 730, the view reaches a
// little past it and about 25 units to either side.
constexpr float kGroundWidth = 160.0f;
constexpr float kGroundStart = -20.0f;
// The meadow and the countryside reach this far past the road's end.
constexpr float kGroundPastRoad = 92.0f;
// Only the woods run this far past the end; ponds and fields start no new row within 8 units of
// it.
constexpr float kSceneryPastRoad = 14.0f;
constexpr float kSceneryHalfWidth = 26.0f;
// Length in z of the stretch that shares one mesh. With the road ending at z 728, scenery reaches
// 742 and the chunks are numbered 0 to 7.
constexpr float kChunkLength = 100.0f;

constexpr float kRoadHalfWidth = 1.9f;
// Added outside kRoadHalfWidth on both sides, so the full strip reaches 1.9 + 0.45 = 2.35 from the
// centre line.
constexpr float kKerb = 0.45f;

// Heights above the meadow, far enough apart not to flicker at the map's distance.
constexpr float kBankY = 0.03f;
constexpr float kWaterY = 0.05f;
constexpr float kKerbY = 0.04f;
// Bridge planks are laid at this height too, so it has to stay above kWaterY or the river would
// cover its bridges.
constexpr float kAsphaltY = 0.06f;
constexpr float kMarkY = 0.075f;

// Two rivers cross the map; the road bridges them.
struct River {
    float z;
    float phase;
};
// Kept in order of z: layOutRivers stops repeating the pair as soon as the first one lies past the
// end.
constexpr River kRivers[] = {{262.0f, 0.6f}, {548.0f, 2.3f}};
// A longer road crosses the pair again every so many metres.
constexpr float kRiverRepeat = 572.0f;
// Measured along z, like riverDistance, and not square to the bank, so a slanting stretch of river
// looks a little narrower.
constexpr float kRiverHalfWidth = 3.6f;

// The two sines move the centre line by at most 6 + 2 = 8 units from r.z. Both the drawn water and
// the clearance tests go through here, which keeps them in agreement.
float riverCentre(const River& r, float x) {
    return r.z + 6.0f * std::sin(0.075f * x + r.phase) + 2.0f * std::sin(0.21f * x + 1.7f * r.phase);
}

// River `r` of the pair's repeat k.
River repeated(const River& r, int k) {
    // The phase moves on with k as well, so a repeat bends differently from the river it copies.
    return {r.z + kRiverRepeat * static_cast<float>(k), r.phase + static_cast<float>(k)};
}

// Distance from a point to the nearest river's centre line, measured along z.
float riverDistance(glm::vec2 xz) {
    float best = std::numeric_limits<float>::max();
    for (const River& r : kRivers) {
        // Picks the one repeat whose base z is nearest; for z 900 and the river at 262, 638 / 572
        // rounds to 1, which is the copy at 834. Points before the first river would round to a
        // negative repeat, which is not drawn, hence the floor of 0.
        const int k = std::max(0, static_cast<int>(std::lround((xz.y - r.z) / kRiverRepeat)));
        best = std::min(best, std::abs(xz.y - riverCentre(repeated(r, k), xz.x)));
    }
    return best;
}

// A small random source of its own, so the same road always grows the same countryside.
class Dice {
public:
    // A state of zero would stay zero through every shift and xor below, so a zero seed is
    // replaced.
    explicit Dice(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits fit a float exactly, so the result is at least 0 and strictly below 1.
        return static_cast<float>(state_ & 0xffffffu) / static_cast<float>(0x1000000);
    }
    float range(float from, float to) { return from + (to - from) * next(); }
    int pick(int count) { return std::min(count - 1, static_cast<int>(next() * static_cast<float>(count))); }

private:
    uint32_t state_;
};

// Nearest distance to the road's centre line, from samples bucketed along z.
class RoadField {
public:
    // Samples are filed by z in buckets 4 units long, so a query looks at a short stretch of road
    // and not at all of it.
    explicit RoadField(const std::vector<RoadSample>& road) {
        for (const RoadSample& s : road)
            buckets_[bucket(s.point.z)].push_back({s.point.x, s.point.z});
    }
    // Seven buckets reach at least 12 units either way along z, so a result below 12 is exact,
    // while a larger one may miss a nearer sample or be the float maximum. The largest clearance
    // asked for is 9; a test beyond 12 would need more buckets. An empty road gives the maximum
    // and so blocks nothing.
    float distance(glm::vec2 xz) const {
        float best = std::numeric_limits<float>::max();
        const int b = bucket(xz.y);
        for (int k = b - 3; k <= b + 3; ++k) {
            const auto it = buckets_.find(k);
            if (it == buckets_.end())
                continue;
            for (const glm::vec2& p : it->second)
                best = std::min(best, glm::distance(p, xz));
        }
        return best;
    }

private:
    // Rounds down and not towards zero, so that z -1 falls in bucket -1 and bucket 0 is not twice
    // as long as the others.
    static int bucket(float z) { return static_cast<int>(std::floor(z / 4.0f)); }
    std::map<int, std::vector<glm::vec2>> buckets_;
};

// Builds each stretch of the map into its own mesh.
class Chunks {
public:
    explicit Chunks(float end) : last_(static_cast<int>(std::floor(end / kChunkLength))) {}
    MeshBuilder& at(float z) {
        // Anything before z 0 or past the end goes into the first or last chunk, so no extra mesh
        // arises for a few stray shapes.
        const int k = std::clamp(static_cast<int>(std::floor(z / kChunkLength)), 0, last_);
        // The builder is created on first use and then shared by all who draw in that stretch. It
        // keeps its colour and transform between calls, so each user sets its own colour and puts
        // the transform back. Later insertions into the map leave the reference valid.
        return chunks_[k];
    }
    void layOut(World& world, Object& parent, const std::string& name) {
        const auto material = Material::make(glm::vec4(1.0f), "RoadMapScenery");
        // Stretches that nothing was drawn in have no entry and get no object. The colours are in
        // the vertices, so one white material serves them all.
        for (auto& [index, builder] : chunks_) {
            Object* o = world.createObject(name + std::to_string(index), &parent.node());
            o->addComponent<MeshRenderer>(builder.buildShared(), material);
        }
    }

private:
    int last_;
    std::map<int, MeshBuilder> chunks_;
};

// A flat triangle facing up, whatever order its corners come in.
void flatTriangle(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
    // The y of the cross product tells the winding as seen from above. Corners (0,0,0), (1,0,0),
    // (0,0,1) give -1, so the last two are swapped.
    if (glm::cross(p1 - p0, p2 - p0).y >= 0.0f)
        b.triangle(p0, p1, p2);
    else
        b.triangle(p0, p2, p1);
}

// A flat quad facing up; its corners go round it in either direction.
void flatQuad(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    // Cut along the diagonal p0 to p2, each half finding its own winding, so the corners must
    // follow the outline; a crossed order would give two overlapping triangles.
    flatTriangle(b, p0, p1, p2);
    flatTriangle(b, p0, p2, p3);
}

// A ribbon along the road between two offsets to its right, at a height.
void roadStrip(MeshBuilder& b, const RoadSample& s0, const RoadSample& s1, float from, float to, float y) {
    // Negative offsets lie to the left. Each end uses its own sample's right vector, so
    // neighbouring segments share an edge and leave no gap in a bend.
    const glm::vec3 lift(0.0f, y, 0.0f);
    flatQuad(b, s0.point + s0.right * from + lift, s0.point + s0.right * to + lift,
             s1.point + s1.right * to + lift, s1.point + s1.right * from + lift);
}

// A flat blob of irregular outline (a pond or its bank).
void blob(MeshBuilder& b, glm::vec2 centre, float radius, float y, Dice& shape) {
    constexpr int kSides = 12;
    float radii[kSides];
    for (float& r : radii)
        r = radius * shape.range(0.82f, 1.08f);
    const glm::vec3 c(centre.x, y, centre.y);
    for (int i = 0; i < kSides; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSides;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSides;
        const glm::vec3 p0 = c + glm::vec3(std::cos(a0), 0.0f, std::sin(a0)) * radii[i];
        // The index wraps so that the last wedge ends on the first radius and the outline closes.
        const glm::vec3 p1 = c + glm::vec3(std::cos(a1), 0.0f, std::sin(a1)) * radii[(i + 1) % kSides];
        flatTriangle(b, c, p0, p1);
    }
}

glm::mat4 placed(glm::vec3 at, float yawDegrees = 0.0f, float scale = 1.0f) {
    // Applied to a shape in reverse order: scaled first, then turned about its own axis, then
    // moved, so neither scale nor yaw shifts the position.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, glm::vec3(scale));
}

void pineTree(MeshBuilder& b, glm::vec3 at, float scale, float shade) {
    b.transform(placed(at, 0.0f, scale));
    // Lathe profiles are pairs of radius and height. The trunk runs up to 0.9, into the foliage
    // that starts at 0.7, so no gap shows between them.
    b.color(glm::vec3(0.45f, 0.3f, 0.18f))
        .lathe({{0.0f, 0.0f}, {0.22f, 0.0f}, {0.18f, 0.9f}, {0.0f, 0.9f}}, 6);
    const glm::vec3 green = glm::mix(glm::vec3(0.12f, 0.42f, 0.22f), glm::vec3(0.2f, 0.55f, 0.26f), shade);
    b.color(green).lathe({{0.0f, 0.7f}, {1.25f, 0.7f}, {0.0f, 2.5f}}, 7);
    // The upper cone starts at 1.7, where the lower one has narrowed to about 0.56, so its 0.95
    // rim overhangs as a second tier.
    b.color(green * 1.12f).lathe({{0.0f, 1.7f}, {0.95f, 1.7f}, {0.0f, 3.3f}}, 7);
    b.resetTransform();
}

void roundTree(MeshBuilder& b, glm::vec3 at, float scale, float shade) {
    // The shade doubles as the yaw, up to 90 degrees, which turns the trees differently without
    // another draw from the dice.
    b.transform(placed(at, shade * 90.0f, scale));
    b.color(glm::vec3(0.5f, 0.34f, 0.2f)).lathe({{0.0f, 0.0f}, {0.24f, 0.0f}, {0.2f, 1.2f}, {0.0f, 1.2f}}, 6);
    const glm::vec3 green = glm::mix(glm::vec3(0.3f, 0.62f, 0.2f), glm::vec3(0.45f, 0.7f, 0.22f), shade);
    b.color(green).lathe(
        {{0.0f, 0.9f}, {0.9f, 1.15f}, {1.3f, 1.8f}, {1.1f, 2.5f}, {0.5f, 2.95f}, {0.0f, 3.05f}}, 8);
    b.resetTransform();
}

void bush(MeshBuilder& b, glm::vec3 at, float scale) {
    b.transform(placed(at, scale * 120.0f, scale));
    b.color(glm::vec3(0.26f, 0.56f, 0.22f))
        .lathe({{0.0f, 0.0f}, {0.7f, 0.15f}, {0.6f, 0.6f}, {0.0f, 0.8f}}, 6);
    b.resetTransform();
}

void house(MeshBuilder& b, glm::vec3 at, float yaw, Dice& dice) {
    static constexpr glm::vec3 kWalls[] = {
        {0.96f, 0.93f, 0.86f}, {0.98f, 0.85f, 0.78f}, {0.86f, 0.9f, 0.95f}, {0.98f, 0.94f, 0.7f}};
    static constexpr glm::vec3 kRoofs[] = {
        {0.82f, 0.26f, 0.22f}, {0.55f, 0.33f, 0.24f}, {0.3f, 0.42f, 0.62f}, {0.42f, 0.5f, 0.3f}};
    // The dice are shared with all later placement, so adding, dropping or reordering a draw here
    // changes everything laid out after this house.
    const float w = dice.range(2.6f, 3.4f);
    const float d = dice.range(2.4f, 3.0f);
    const float h = dice.range(1.6f, 2.1f);
    b.color(kWalls[dice.pick(4)]);
    b.transform(placed(at, yaw) * glm::translate(glm::mat4(1.0f), {0.0f, h * 0.5f, 0.0f}))
        .box({w, h, d}, 0.05f);
    const float roof = dice.range(1.0f, 1.4f);
    b.color(kRoofs[dice.pick(4)]);
    b.transform(placed(at, yaw) * glm::translate(glm::mat4(1.0f), {0.0f, h, 0.0f}));
    // The outline is in (z, y) and is extruded along x, so the ridge runs along the house's width.
    // The eaves overhang by 0.3 at front and back and by 0.2 at each gable.
    b.extrude({{-d * 0.5f - 0.3f, 0.0f}, {d * 0.5f + 0.3f, 0.0f}, {0.0f, roof}}, w + 0.4f);
    // Door and windows on the face towards -z, the side that looks at the road.
    b.color(glm::vec3(0.42f, 0.28f, 0.2f));
    // The thin box is centred on the wall plane, so half its 0.08 stands out in front of the wall
    // and the door is not hidden in it.
    b.transform(placed(at, yaw) * glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, -d * 0.5f}))
        .box({0.6f, 1.0f, 0.08f});
    b.color(glm::vec3(0.55f, 0.78f, 0.95f));
    for (float x : {-w * 0.3f, w * 0.3f})
        b.transform(placed(at, yaw) * glm::translate(glm::mat4(1.0f), {x, h * 0.62f, -d * 0.5f}))
            .box({0.5f, 0.45f, 0.08f});
    b.color(glm::vec3(0.5f, 0.45f, 0.42f));
    // Sunk into the back slope. With d 2.7 and roof 1.2 the slope there is about 0.91 above the
    // walls, and the chimney spans 0.44 to 1.24, so its foot is buried and its top just clears the
    // ridge.
    b.transform(placed(at, yaw) * glm::translate(glm::mat4(1.0f), {w * 0.25f, h + roof * 0.7f, d * 0.15f}))
        .box({0.35f, 0.8f, 0.35f});
    b.resetTransform();
}

// A patch of crop rows.
void field(MeshBuilder& b, glm::vec2 centre, float yaw, Dice& dice) {
    static constexpr glm::vec3 kCrops[][2] = {{{0.86f, 0.74f, 0.32f}, {0.78f, 0.64f, 0.26f}},
                                              {{0.5f, 0.7f, 0.28f}, {0.42f, 0.6f, 0.24f}},
                                              {{0.66f, 0.5f, 0.34f}, {0.58f, 0.44f, 0.3f}}};
    const int crop = dice.pick(3);
    const float w = dice.range(7.0f, 10.0f);
    const float d = dice.range(6.0f, 9.0f);
    const int rows = 6;
    // At 0.02 the rows lie above the meadow but below the banks. The corners are moved by this
    // matrix in the lambda below, so the shared builder's transform is left alone.
    const glm::mat4 m = placed({centre.x, 0.02f, centre.y}, yaw);
    for (int r = 0; r < rows; ++r) {
        const float z0 = -d * 0.5f + d * static_cast<float>(r) / rows;
        const float z1 = z0 + d / rows;
        b.color(kCrops[crop][r % 2]);
        auto p = [&m](float x, float z) { return glm::vec3(m * glm::vec4(x, 0.0f, z, 1.0f)); };
        flatQuad(b, p(-w * 0.5f, z0), p(w * 0.5f, z0), p(w * 0.5f, z1), p(-w * 0.5f, z1));
    }
}

// The meadow up to `end`: one plane whose colour drifts between greens.
Mesh meadowMesh(float end) {
    MeshBuilder b;
    // Shifts the plane to the middle of its range: for an end of 820 the centre is at z 400 and
    // the length 840, cut into 168 rows of 5 units, matching the 160 / 32 = 5 across.
    b.transform(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, (kGroundStart + end) * 0.5f}));
    b.plane({kGroundWidth, end - kGroundStart},
            {32, std::max(1, static_cast<int>((end - kGroundStart) / 5.0f))});
    Mesh mesh = b.build();
    const glm::vec3 light(0.52f, 0.76f, 0.34f), dark(0.38f, 0.64f, 0.28f);
    for (Vertex& v : mesh.editVertices()) {
        const float x = v.position.x, z = v.position.z;
        // The amplitudes add up to 0.25 + 0.17 + 0.08 = 0.5, so the mix stays within 0 to 1 and
        // the clamp below only catches rounding.
        const float n = 0.5f + 0.25f * std::sin(0.11f * x + 0.07f * z) +
                        0.17f * std::sin(0.05f * x - 0.13f * z + 1.3f) +
                        0.08f * std::sin(0.31f * x + 0.23f * z);
        v.color = glm::vec4(glm::mix(dark, light, std::clamp(n, 0.0f, 1.0f)), 1.0f);
    }
    mesh.markChanged();
    return mesh;
}

void layOutGround(World& world, Object& parent, float end) {
    Object* ground = world.createObject("RoadMapMeadow", &parent.node());
    // The mesh takes a function to build itself from; `end` is captured by value so that it does
    // not depend on this call still running.
    ground->addComponent<MeshRenderer>(std::make_shared<Mesh>([end] { return meadowMesh(end); }),
                                       Material::make(glm::vec4(1.0f), "RoadMapMeadow"));
}

bool onBridge(const RoadSample& s) {
    // Reaches 5.0 from the river's centre, half a unit past the sandy bank at 4.5, so the planks
    // begin on dry ground.
    return riverDistance({s.point.x, s.point.z}) < kRiverHalfWidth + 1.4f;
}

void layOutRoad(Chunks& chunks, const std::vector<RoadSample>& road) {
    const glm::vec3 kerb(0.86f, 0.84f, 0.78f), asphalt(0.33f, 0.35f, 0.4f), mark(0.97f, 0.97f, 0.92f);
    const glm::vec3 planks(0.62f, 0.44f, 0.28f), rail(0.45f, 0.3f, 0.2f);
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        const RoadSample& s0 = road[i];
        const RoadSample& s1 = road[i + 1];
        // The whole segment goes to the chunk of its first sample, even when it crosses into the
        // next, so it is drawn once and unbroken.
        MeshBuilder& b = chunks.at(s0.point.z);
        const float outer = kRoadHalfWidth + kKerb;
        if (onBridge(s0)) {
            b.color(planks);
            roadStrip(b, s0, s1, -outer, outer, kAsphaltY);
            // Posts stand on every third segment, counted by sample index, so their spacing
            // follows the sampling step.
            if (i % 3 == 0) {
                b.color(rail);
                for (float side : {-outer + 0.1f, outer - 0.1f})
                    b.transform(
                         glm::translate(glm::mat4(1.0f), s0.point + s0.right * side + glm::vec3(0, 0.45f, 0)))
                        .box({0.16f, 0.9f, 0.16f});
                // Road strips are given in map coordinates, so the post's transform must not stay
                // in the builder for the next segment.
                b.resetTransform();
            }
            continue;
        }
        b.color(kerb);
        roadStrip(b, s0, s1, -outer, outer, kKerbY);
        b.color(asphalt);
        roadStrip(b, s0, s1, -kRoadHalfWidth, kRoadHalfWidth, kAsphaltY);
        b.color(mark);
        roadStrip(b, s0, s1, -kRoadHalfWidth + 0.12f, -kRoadHalfWidth + 0.28f, kMarkY);
        roadStrip(b, s0, s1, kRoadHalfWidth - 0.28f, kRoadHalfWidth - 0.12f, kMarkY);
        // Centre dashes: 1.5 units painted, 1.5 left bare, decided for whole segments. With
        // samples 0.5 apart, those at 0, 0.5 and 1.0 are painted and those at 1.5, 2.0 and 2.5 are
        // not; a step near 3 would lose the pattern.
        if (std::fmod(s0.distance, 3.0f) < 1.5f)
            roadStrip(b, s0, s1, -0.1f, 0.1f, kMarkY);
    }
    // A chequered start line across the road's first metres.
    for (size_t i = 2; i < 4 && i + 1 < road.size(); ++i)
        for (int k = 0; k < 6; ++k) {
            const float from = -kRoadHalfWidth + 2.0f * kRoadHalfWidth * static_cast<float>(k) / 6.0f;
            MeshBuilder& b = chunks.at(road[i].point.z);
            // Adding the row index shifts the colours by one square between the two rows, which
            // makes the chequers.
            b.color((k + static_cast<int>(i)) % 2 ? glm::vec3(0.1f) : glm::vec3(0.98f));
            roadStrip(b, road[i], road[i + 1], from, from + 2.0f * kRoadHalfWidth / 6.0f, kMarkY);
        }
}

void layOutRivers(Chunks& chunks, float end) {
    const glm::vec3 water(0.25f, 0.58f, 0.86f), bank(0.86f, 0.8f, 0.6f);
    std::vector<River> rivers;
    // For an end of 900 the second round keeps the river at 834 and drops its partner at 1120; the
    // third round would start at 1406 and stops the loop.
    for (int k = 0; repeated(kRivers[0], k).z < end; ++k)
        for (const River& r : kRivers)
            if (repeated(r, k).z < end)
                rivers.push_back(repeated(r, k));
    for (const River& r : rivers) {
        for (float x = -kGroundWidth * 0.5f; x < kGroundWidth * 0.5f; x += 2.0f) {
            const float x1 = x + 2.0f;
            // c1 is the next strip's c0, so the strips join along the bend.
            const float c0 = riverCentre(r, x), c1 = riverCentre(r, x1);
            MeshBuilder& b = chunks.at(c0);
            b.color(bank);
            flatQuad(b, {x, kBankY, c0 - kRiverHalfWidth - 0.9f}, {x1, kBankY, c1 - kRiverHalfWidth - 0.9f},
                     {x1, kBankY, c1 + kRiverHalfWidth + 0.9f}, {x, kBankY, c0 + kRiverHalfWidth + 0.9f});
            b.color(water);
            flatQuad(b, {x, kWaterY, c0 - kRiverHalfWidth}, {x1, kWaterY, c1 - kRiverHalfWidth},
                     {x1, kWaterY, c1 + kRiverHalfWidth}, {x, kWaterY, c0 + kRiverHalfWidth});
        }
    }
}

// What stands where: ponds, houses and fields keep trees off their ground.
struct Spot {
    glm::vec2 at;
    float radius;
};

// Spots that just touch pass, and an empty list is clear everywhere.
bool clear(const std::vector<Spot>& taken, glm::vec2 at, float radius) {
    for (const Spot& s : taken)
        if (glm::distance(s.at, at) < s.radius + radius)
            return false;
    return true;
}

// Runs from the most demanding to the least: ponds, houses and fields each add themselves to
// `taken`, and the woods then fill what is left. All draw from one sequence of dice, and rejected
// places have used up draws too, so a changed count or limit in an early step moves everything
// after it.
void layOutCountryside(Chunks& chunks, const std::vector<RoadSample>& road, const RoadField& field_,
                       float end) {
    Dice dice(20240611u);
    std::vector<Spot> taken;
    const glm::vec3 water(0.27f, 0.6f, 0.88f), bank(0.84f, 0.8f, 0.62f);

    // Ponds beside the road.
    for (float z = 90.0f; z < end - 8.0f; z += 38.0f) {
        const float r = dice.range(2.6f, 4.8f);
        const glm::vec2 at(dice.range(-18.0f, 18.0f), z + dice.range(-10.0f, 10.0f));
        // The clearances are from the pond's centre, so they grow with its radius: a pond of 3
        // needs 6.5 to the road's centre line and 8.6 to the river's.
        if (field_.distance(at) < r + 3.5f || riverDistance(at) < r + kRiverHalfWidth + 2.0f ||
            !clear(taken, at, r))
            continue;
        taken.push_back({at, r + 1.0f});
        MeshBuilder& b = chunks.at(at.y);
        b.color(bank);
        blob(b, at, r + 0.8f, kBankY, dice);
        b.color(water);
        blob(b, at, r, kWaterY, dice);
    }

    // Houses along the road, their fronts turned to it.
    for (size_t i = 20; i < road.size(); i += 24) {
        const RoadSample& s = road[i];
        const float side = dice.next() < 0.5f ? -1.0f : 1.0f;
        const glm::vec3 p = s.point + s.right * side * dice.range(6.0f, 8.5f);
        const glm::vec2 at(p.x, p.z);
        // The house was set 6 to 8.5 from its own sample, but a bend can bring another part of the
        // road closer, so the distance is checked against the whole road nearby.
        if (std::abs(at.x) > kSceneryHalfWidth || field_.distance(at) < 4.8f ||
            riverDistance(at) < kRiverHalfWidth + 3.0f || !clear(taken, at, 2.4f))
            continue;
        taken.push_back({at, 2.6f});
        const glm::vec3 toRoad = s.point - p;
        // The front looks along local -z, which a yaw turns to (-sin, -cos) in x and z; negating
        // both arguments makes that equal the direction to the road. For a road due +x the yaw is
        // -90 degrees.
        const float yaw = glm::degrees(std::atan2(-toRoad.x, -toRoad.z));
        house(chunks.at(at.y), {at.x, 0.0f, at.y}, yaw, dice);
    }

    // Fields away from the road.
    for (float z = 100.0f; z < end - 8.0f; z += 55.0f) {
        const glm::vec2 at(dice.next() < 0.5f ? dice.range(-24.0f, -13.0f) : dice.range(13.0f, 24.0f),
                           z + dice.range(-12.0f, 12.0f));
        if (field_.distance(at) < 9.0f || riverDistance(at) < kRiverHalfWidth + 7.0f ||
            !clear(taken, at, 6.0f))
            continue;
        taken.push_back({at, 6.0f});
        field(chunks.at(at.y), at, dice.range(-20.0f, 20.0f), dice);
    }

    // Woods in clumps, lone trees and bushes everywhere else.
    for (float z = 62.0f; z < end + kSceneryPastRoad; z += 2.8f)
        for (float x = -kSceneryHalfWidth; x < kSceneryHalfWidth; x += 2.8f) {
            // The jitter of up to 1 on a 2.8 grid keeps neighbours at least 0.8 apart, which is
            // why trees are not entered in `taken`.
            const glm::vec2 at(x + dice.range(-1.0f, 1.0f), z + dice.range(-1.0f, 1.0f));
            const float clump = 0.5f + 0.5f * std::sin(0.19f * at.x + 0.8f) * std::sin(0.09f * at.y + 0.3f);
            const float roadDistance = field_.distance(at);
            if (roadDistance < 3.6f || riverDistance(at) < kRiverHalfWidth + 1.2f || !clear(taken, at, 1.0f))
                continue;
            const float roll = dice.next();
            MeshBuilder& b = chunks.at(at.y);
            const glm::vec3 ground(at.x, 0.0f, at.y);
            // The clump value waves between 0 and 1, so at most 55 percent of the places get a
            // tree. At 0.8 the limit is 0.44: a roll of 0.3 gives a tree, 0.5 leaves grass and
            // 0.95 a bush. The two ranges cannot meet, as bushes start at 0.93.
            if (roll < clump * 0.55f) {
                if (dice.next() < 0.55f)
                    pineTree(b, ground, dice.range(0.8f, 1.25f), dice.next());
                else
                    roundTree(b, ground, dice.range(0.8f, 1.2f), dice.next());
            } else if (roll > 0.93f) {
                bush(b, ground, dice.range(0.6f, 1.1f));
            }
        }
}

// A five-pointed star in the (z, y) plane.
std::vector<glm::vec2> starOutline(float outer, float inner) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees so that an outer tip points straight up, then steps 36 degrees
        // between tips and notches.
        const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return points;
}

// Stars stand up on the point and lean back towards the camera.
glm::mat4 starFacing(glm::vec3 at, float scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(40.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // Applied before the tilt above: it turns the extruded outline from the (z, y) plane to face
    // along z. The 40 degree tilt then carries the top towards +z.
    m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, glm::vec3(scale));
}

} // namespace

std::vector<RoadSample> sampleRoad(const BezierPathComponent& path, float step) {
    std::vector<RoadSample> out;
    const float length = path.length();
    // Written as negated comparisons so that a NaN length or step also returns an empty list; a
    // step of zero would otherwise never end the loop.
    if (!(length > 0.0f) || !(step > 0.0f))
        return out;
    // The path's very end is sampled only when the length is a multiple of the step: length 10
    // with step 4 gives 0, 4 and 8.
    for (float d = 0.0f; d <= length; d += step) {
        RoadSample s;
        s.distance = d;
        s.point = path.pointAtDistance(d, EndOfPath::Stop);
        const glm::vec3 dir = path.directionAtDistance(d, EndOfPath::Stop);
        const glm::vec3 right(dir.z, 0.0f, -dir.x);
        // A direction pointing straight up or down has no horizontal part to normalise, so +x
        // stands in for it.
        s.right = glm::length(right) > 1e-6f ? glm::normalize(right) : glm::vec3(1.0f, 0.0f, 0.0f);
        s.point.y = 0.0f;
        out.push_back(s);
    }
    return out;
}

void layOutScenery(World& world, Object& parent, const std::vector<RoadSample>& road) {
    // The countryside follows the road to its end, however long it is.
    const float end = road.empty() ? 728.0f : road.back().point.z;
    layOutGround(world, parent, end + kGroundPastRoad);
    const RoadField field(road);
    Chunks chunks(end + kSceneryPastRoad);
    layOutRoad(chunks, road);
    layOutRivers(chunks, end);
    layOutCountryside(chunks, road, field, end);
    chunks.layOut(world, parent, "RoadMapScenery");
}

namespace point_meshes {

glm::vec3 starPlace(int star) {
    static constexpr glm::vec3 kPlaces[] = {{-1.2f, 0.95f, 0.6f}, {0.0f, 1.3f, 0.75f}, {1.2f, 0.95f, 0.6f}};
    // Numbers outside 0 to 2 fall back to the nearest place: -1 gives the left one, 7 the right
    // one.
    return kPlaces[std::clamp(star, 0, 2)];
}

std::shared_ptr<Mesh> plinth() {
    MeshBuilder b;
    // The top face is at 0.12, exactly where unlockedTop and lockedTop begin, so the three heights
    // have to change together.
    b.color(glm::vec3(0.97f, 0.94f, 0.87f))
        .lathe({{0.0f, -0.5f}, {2.0f, -0.5f}, {2.0f, 0.04f}, {1.9f, 0.12f}, {0.0f, 0.12f}}, 20);
    b.color(glm::vec3(0.82f, 0.76f, 0.66f)).lathe({{2.02f, -0.5f}, {2.02f, -0.3f}}, 20);
    return b.buildShared();
}

std::shared_ptr<Mesh> unlockedTop() {
    MeshBuilder b;
    b.color(glm::vec3(0.18f, 0.55f, 0.98f))
        .lathe({{0.0f, 0.12f}, {1.72f, 0.12f}, {1.72f, 0.2f}, {0.0f, 0.2f}}, 20);
    // Lies 0.005 above the disc, so that the two surfaces do not flicker through each other.
    b.color(glm::vec3(0.38f, 0.7f, 1.0f)).lathe({{1.45f, 0.205f}, {1.6f, 0.205f}}, 20);
    for (int i = 0; i < 3; ++i) {
        // The empty slot sits just behind where its star comes.
        b.transform(starFacing(starPlace(i) + glm::vec3(0.0f, 0.0f, 0.06f), 1.0f));
        // Smaller and thinner than the mesh from star(), 0.58 against 0.66 and 0.12 against 0.22,
        // so an earned star placed at starPlace covers its slot.
        b.color(glm::vec3(0.55f, 0.6f, 0.7f)).extrude(starOutline(0.58f, 0.25f), 0.12f);
    }
    return b.buildShared();
}

std::shared_ptr<Mesh> lockedTop() {
    MeshBuilder b;
    // The same disc as in unlockedTop, so either top fits the plinth.
    b.color(glm::vec3(0.46f, 0.49f, 0.56f))
        .lathe({{0.0f, 0.12f}, {1.72f, 0.12f}, {1.72f, 0.2f}, {0.0f, 0.2f}}, 20);
    // A padlock standing at the back of the top, where the stars come once it opens.
    const glm::vec3 base(0.0f, 0.2f, 1.0f);
    const glm::vec3 body(0.95f, 0.72f, 0.2f), shackle(0.82f, 0.84f, 0.88f);
    b.color(shackle);
    // The uprights span 0.9 to 1.6 above the base, with their feet 0.1 inside the body and their
    // heads inside the crossbar.
    for (float x : {-0.38f, 0.38f})
        b.transform(glm::translate(glm::mat4(1.0f), base + glm::vec3(x, 1.25f, 0.0f)))
            .box({0.2f, 0.7f, 0.2f});
    b.transform(glm::translate(glm::mat4(1.0f), base + glm::vec3(0.0f, 1.6f, 0.0f))).box({0.96f, 0.2f, 0.2f});
    b.color(body)
        .transform(glm::translate(glm::mat4(1.0f), base + glm::vec3(0.0f, 0.5f, 0.0f)))
        .box({1.4f, 1.0f, 0.5f}, 0.1f);
    b.color(glm::vec3(0.25f, 0.2f, 0.12f))
        .transform(glm::translate(glm::mat4(1.0f), base + glm::vec3(0.0f, 0.48f, -0.26f)))
        .box({0.18f, 0.42f, 0.04f});
    return b.buildShared();
}

std::shared_ptr<Mesh> ring() {
    MeshBuilder b;
    // The profile returns to its first point to close the tube. Its inner radius of 2.08 clears
    // the plinth's widest band at 2.02.
    b.color(glm::vec3(1.0f, 0.8f, 0.2f))
        .lathe({{2.08f, -0.1f}, {2.5f, -0.1f}, {2.5f, 0.18f}, {2.08f, 0.18f}, {2.08f, -0.1f}}, 24);
    return b.buildShared();
}

std::shared_ptr<Mesh> star() {
    MeshBuilder b;
    b.transform(starFacing(glm::vec3(0.0f), 1.0f));
    b.color(glm::vec3(1.0f, 0.8f, 0.14f)).extrude(starOutline(0.66f, 0.29f), 0.22f);
    return b.buildShared();
}

std::shared_ptr<Mesh> currentPin() {
    MeshBuilder b;
    const glm::vec3 red(0.95f, 0.3f, 0.32f);
    // The tip is at the origin, so the pin's position is the spot it points at.
    b.color(red).lathe({{0.0f, 0.0f}, {0.7f, 1.3f}, {1.1f, 2.1f}, {0.9f, 2.8f}, {0.0f, 3.1f}}, 16);
    b.color(glm::vec3(1.0f))
        .transform(glm::translate(glm::mat4(1.0f), {0.0f, 2.15f, 0.0f}))
        .lathe({{0.0f, -0.45f}, {0.45f, -0.3f}, {0.45f, 0.3f}, {0.0f, 0.45f}}, 12);
    return b.buildShared();
}

std::shared_ptr<Mesh> finishGate() {
    MeshBuilder b;
    const glm::vec3 post(0.9f, 0.9f, 0.92f);
    for (const float x : {-3.6f, 3.6f})
        b.color(post).transform(glm::translate(glm::mat4(1.0f), {x, 1.8f, 0.0f})).box({0.35f, 3.6f, 0.35f});
    // Two rows of squares across the top.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 12; ++i) {
            // Twelve squares of 0.6 centred from -3.3 to 3.3 cover -3.6 to 3.6, from one post's
            // centre to the other's.
            const bool dark = (i + row) % 2 == 0;
            b.color(dark ? glm::vec3(0.1f) : glm::vec3(0.97f))
                .transform(glm::translate(glm::mat4(1.0f), {-3.3f + 0.6f * static_cast<float>(i),
                                                            3.55f - 0.6f * static_cast<float>(row), 0.0f}))
                .box({0.6f, 0.6f, 0.12f});
        }
    return b.buildShared();
}

std::shared_ptr<Mesh> offerChest() {
    MeshBuilder b;
    const glm::vec3 wood(0.62f, 0.38f, 0.2f), gold(1.0f, 0.8f, 0.18f);
    b.color(wood)
        .transform(glm::translate(glm::mat4(1.0f), {0.0f, 0.45f, 0.0f}))
        .box({1.5f, 0.9f, 1.0f}, 0.06f);
    // Each side is 0.03 larger than the wood, so the band shows all round; the clasp below stands
    // out a further 0.02 at the front.
    b.color(gold).transform(glm::translate(glm::mat4(1.0f), {0.0f, 0.45f, 0.0f})).box({1.56f, 0.18f, 1.06f});
    b.color(gold).transform(glm::translate(glm::mat4(1.0f), {0.0f, 0.55f, -0.52f})).box({0.26f, 0.3f, 0.06f});
    // Coins heaped on top.
    for (int i = 0; i < 5; ++i) {
        const float x = -0.45f + 0.22f * static_cast<float>(i);
        // The heights cycle through 0.9, 0.97 and 1.04, the lowest coins resting on the chest's
        // top at 0.9.
        const float y = 0.9f + 0.07f * static_cast<float>(i % 3);
        b.color(gold)
            .transform(glm::translate(glm::mat4(1.0f), {x, y, 0.1f * static_cast<float>(i % 2)}))
            .lathe({{0.0f, 0.0f}, {0.3f, 0.0f}, {0.3f, 0.1f}, {0.0f, 0.1f}}, 10);
    }
    return b.buildShared();
}

} // namespace point_meshes

} // namespace tv
