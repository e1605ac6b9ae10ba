/*
 * Lays out the scenery round the lot as one mesh: pavements, streets, trees, lamps and buildings
 * in daylight, or a pillared hall for underground parking. The lot is centred on the origin, and
 * distances count outwards from its half sizes. Random choices come from one generator seeded with
 * the level's name, so the order of draws is part of the layout: an added, dropped or moved draw
 * changes what follows it. Trees, lamps, buildings and pillars are left out where they would stand
 * too near a driving line. Lit parts go to mesh slot 1, which attachSurroundings pairs with an
 * unlit material.
 */
#include "levels/LotSurroundings.h"

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// How far the ground reaches past the lot: the play camera sees about 55 m
// ahead and 20 m to either side of the car it follows.
constexpr float kReach = 90.0f;
// Metres, counted outwards from the lot's edge: pavement, kerb, street, then kerb and pavement
// again, 3 + 0.35 + 9 + 0.35 + 3 = 15.7 in all where a street runs.
constexpr float kPavement = 3.0f;
constexpr float kKerb = 0.35f;
constexpr float kStreet = 9.0f;
// What drives across the edge of the lot (trains, lanes, traffic) keeps
// this much clear on either side of its line.
constexpr float kCorridor = 4.5f;
// Under the fog a car lights only its near surroundings: pillars stand this
// far past the lot.
constexpr float kBasementReach = 26.0f;

const std::array<glm::vec3, 3> kGrass{{{0.42f, 0.66f, 0.30f}, {0.48f, 0.70f, 0.34f}, {0.56f, 0.68f, 0.36f}}};
const glm::vec3 kPavementGrey{0.60f, 0.59f, 0.56f};
const glm::vec3 kKerbStone{0.78f, 0.77f, 0.74f};
const glm::vec3 kStreetAsphalt{0.33f, 0.34f, 0.37f};
const glm::vec3 kStreetPaint{0.95f, 0.95f, 0.90f};
const glm::vec3 kTrunk{0.45f, 0.32f, 0.22f};
const std::array<glm::vec3, 3> kLeaves{{{0.24f, 0.52f, 0.26f}, {0.32f, 0.60f, 0.24f}, {0.20f, 0.46f, 0.30f}}};
const glm::vec3 kPole{0.30f, 0.32f, 0.36f};
const glm::vec4 kLampGlow{1.0f, 0.95f, 0.78f, 1.0f};
const std::array<glm::vec3, 6> kWalls{{{0.90f, 0.78f, 0.62f},
                                       {0.80f, 0.52f, 0.44f},
                                       {0.86f, 0.86f, 0.82f},
                                       {0.62f, 0.70f, 0.80f},
                                       {0.94f, 0.86f, 0.56f},
                                       {0.70f, 0.62f, 0.74f}}};
const glm::vec3 kWindow{0.26f, 0.36f, 0.52f};
const glm::vec3 kBasementFloor{0.34f, 0.34f, 0.35f};
const glm::vec3 kBasementPillar{0.62f, 0.62f, 0.60f};
const glm::vec3 kHazardYellow{0.95f, 0.78f, 0.16f};
const glm::vec3 kBasementPaint{0.78f, 0.78f, 0.74f};
const glm::vec4 kStripLight{0.92f, 0.97f, 1.0f, 1.0f};

// A small, fixed generator: the same level name always gives the same street.
class Dice {
public:
    explicit Dice(const std::string& name) {
        // FNV-1a over the bytes; the cast gives a byte above 127 the same value whether char is
        // signed or not.
        for (const char c : name)
            state_ = (state_ ^ static_cast<uint8_t>(c)) * 16777619u;
        // The shifts and xors in unit() turn 0 into 0 for ever, so a zero hash is replaced.
        state_ = state_ ? state_ : 1u;
    }
    float unit() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly, so the result runs from 0 up to 16777215/16777216
        // and stays below 1.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float range(float from, float to) { return from + (to - from) * unit(); }
    bool chance(float p) { return unit() < p; }
    // n has to be at least 1. A draw of 0.7 with n = 6 gives 4.2, so index 4; the min keeps the
    // index in range should the product round up to n.
    size_t pick(size_t n) { return std::min(n - 1, static_cast<size_t>(unit() * static_cast<float>(n))); }

private:
    uint32_t state_ = 2166136261u;
};

// Points on the ground plan: x is the lot's x and y is its z, as in the other glm::vec2 values
// here.
struct Segment {
    glm::vec2 a, b;
};

float distanceTo(const Segment& s, glm::vec2 p) {
    const glm::vec2 d = s.b - s.a;
    const float len2 = glm::dot(d, d);
    // Clamping holds the nearest point between the ends: from (0, 0) to (10, 0) the point (13, 4)
    // gives t = 1 and a distance of 5. A segment of no length counts as its first point, which
    // avoids dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - s.a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (s.a + d * t));
}

glm::vec2 forward(float yawDegrees) {
    const float r = glm::radians(yawDegrees);
    return {std::sin(r), std::cos(r)};
}

glm::vec2 flat(const Pose& pose, glm::vec3 local) {
    const float r = glm::radians(pose.yaw);
    const float c = std::cos(r), s = std::sin(r);
    return glm::vec2(pose.position.x, pose.position.z) +
           glm::vec2(c * local.x + s * local.z, -s * local.x + c * local.z);
}

// The lines of everything that drives in from outside the lot.
std::vector<Segment> corridors(const LevelDesc& level) {
    std::vector<Segment> out;
    auto straight = [&out](const Pose& pose, float length) {
        const glm::vec2 from(pose.position.x, pose.position.z);
        const glm::vec2 dir = forward(pose.yaw);
        // Both ends run 12 m on, so a 40 m lane blocks 64 m of ground.
        out.push_back({from - dir * 12.0f, from + dir * (length + 12.0f)});
    };
    for (const TrainDesc& t : level.trains)
        straight(t.pose, t.length);
    for (const LaneDesc& l : level.lanes)
        straight(l.pose, l.length);
    auto route = [&out](const PathDesc& path) {
        // Successive points are joined, Bezier control points included, so the line follows the
        // control polygon and only approximates the curve. Fewer than two points add nothing.
        for (size_t i = 1; i < path.points.size(); ++i)
            out.push_back({flat(path.pose, path.points[i - 1]), flat(path.pose, path.points[i])});
    };
    for (const TrafficCarDesc& t : level.traffic)
        route(t.path);
    for (const MoveDesc& m : level.moves)
        route(m.path);
    return out;
}

// Makes one mesh per object: call daylight() or basement() once, since both draw from the same
// generator and add to the same mesh builder.
class Surroundings {
public:
    explicit Surroundings(const LevelDesc& level)
        : dice_(level.name), hx_(level.lotSize.x * 0.5f), hz_(level.lotSize.y * 0.5f),
          corridors_(corridors(level)) {}

    std::shared_ptr<Mesh> daylight() {
        const glm::vec3 grass = kGrass[dice_.pick(kGrass.size())];
        const float ring = kPavement + kKerb;
        pavementRing(hx_, hz_);

        // A street along one or both long sides, and one across the far end on most levels.
        const int sides = dice_.chance(0.35f) ? 2 : 1;
        const float streetSide = dice_.chance(0.5f) ? 1.0f : -1.0f;
        const bool farStreet = dice_.chance(0.7f);
        // The grass starts where the pavements and streets end.
        const float street = kStreet + ring;
        const bool right = sides == 2 || streetSide > 0.0f;
        const bool left = sides == 2 || streetSide < 0.0f;
        groundRing(grass, hx_ + ring + (left ? street : 0.0f), hx_ + ring + (right ? street : 0.0f),
                   hz_ + ring, hz_ + ring + (farStreet ? street : 0.0f));
        for (int i = 0; i < sides; ++i)
            sideStreet(i == 0 ? streetSide : -streetSide, hx_ + ring);
        if (farStreet)
            crossStreet(hz_ + ring);

        lampRow(hx_ + kPavement - 0.4f, hz_);
        // Rows of houses beyond the streets; greens and trees elsewhere.
        for (const float side : {-1.0f, 1.0f}) {
            const bool street = sides == 2 || side == streetSide;
            // With a street the houses begin at the outer edge of its far pavement, 15.7 m from
            // the lot; without one they begin 2 m past the kerb.
            const float from = hx_ + ring + (street ? kStreet + ring : 2.0f);
            buildingRow(side, from, -hz_ - 30.0f, hz_ + 40.0f);
            treeRow(side, hx_ + ring + (street ? kStreet + 1.4f : 1.2f), -hz_, hz_, street ? 0.0f : 0.8f);
        }
        const float farFrom = hz_ + ring + (farStreet ? kStreet + ring : 2.0f);
        farRow(farFrom);
        // Starting 1.5 m behind the kerb leaves room for the same jitter in z, so no trunk is
        // centred on the pavement.
        scatterTrees(-hz_ - ring - 1.5f, -hz_ - 30.0f);
        return std::make_shared<Mesh>(b_.build());
    }

    std::shared_ptr<Mesh> basement() {
        slab({0.0f, -0.07f, 0.0f}, {2.0f * (hx_ + kReach), 0.1f, 2.0f * (hz_ + kReach)}, kBasementFloor);
        // A painted kerb round the lot and bays along the walls beyond it.
        for (const float side : {-1.0f, 1.0f}) {
            slab({side * (hx_ + 0.3f), 0.05f, 0.0f}, {0.6f, 0.14f, 2.0f * hz_ + 1.2f}, kHazardYellow);
            slab({0.0f, 0.05f, side * (hz_ + 0.3f)}, {2.0f * hx_, 0.14f, 0.6f}, kHazardYellow);
            for (float z = -hz_; z <= hz_; z += 2.8f)
                slab({side * (hx_ + 6.5f), 0.0f, z}, {5.5f, 0.02f, 0.12f}, kBasementPaint);
        }
        // Pillars on an 8 m grid, with strip lights hung between them.
        const float step = 8.0f;
        const float wobble = dice_.range(0.0f, step * 0.5f);
        for (float x = -hx_ - kBasementReach + wobble; x <= hx_ + kBasementReach; x += step) {
            for (float z = -hz_ - kBasementReach; z <= hz_ + kBasementReach + 8.0f; z += step) {
                const bool outside = std::abs(x) > hx_ + 2.0f || std::abs(z) > hz_ + 2.0f;
                // Pillars keep 2 m off the lot and, with the corridor added, 6 m off a driving
                // line.
                if (!outside || !clear({x, z}, 1.5f))
                    continue;
                slab({x, 1.6f, z}, {1.0f, 3.2f, 1.0f}, kBasementPillar);
                slab({x, 0.35f, z}, {1.06f, 0.7f, 1.06f}, kHazardYellow);
                // The light hangs half a step towards +x from its pillar, so a left-out pillar
                // takes its light with it.
                b_.slot(1)
                    .color(kStripLight)
                    .transform(at({x + step * 0.5f, 3.0f, z}))
                    .box({2.6f, 0.1f, 0.3f});
                // slab() writes to whichever slot is current, so the lit slot has to be left again
                // before the next pillar.
                b_.slot(0);
            }
        }
        return std::make_shared<Mesh>(b_.build());
    }

private:
    static glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

    void slab(glm::vec3 centre, glm::vec3 size, glm::vec3 colour) {
        b_.color(colour).transform(at(centre)).box(size);
    }

    // The ground round the lot, not under it nor under the pavements and
    // streets: every pixel drawn twice costs the software renderer dearly.
    // Each edge is its distance from the lot's middle; the corners belong to the near and far parts.
    void groundRing(glm::vec3 colour, float left, float right, float near, float far) {
        const float w = kReach;
        const float across = left + right + 2.0f * w;
        // The opening is off centre when only one side has a street: left 23.35 and right 35.7
        // give a strip 239.05 m wide centred on x = 6.175.
        const float middle = (right - left) * 0.5f;
        slab({middle, -0.07f, far + w * 0.5f}, {across, 0.1f, w}, colour);
        slab({middle, -0.07f, -near - w * 0.5f}, {across, 0.1f, w}, colour);
        const float along = near + far;
        const float centre = (far - near) * 0.5f;
        slab({-left - w * 0.5f, -0.07f, centre}, {w, 0.1f, along}, colour);
        slab({right + w * 0.5f, -0.07f, centre}, {w, 0.1f, along}, colour);
    }

    // The object's radius is added to the corridor's half width, so a tree of scale 1 needs 1.6 +
    // 4.5 = 6.1 m. With no corridors everything is clear.
    bool clear(glm::vec2 p, float radius) const {
        for (const Segment& s : corridors_)
            if (distanceTo(s, p) < radius + kCorridor)
                return false;
        return true;
    }

    // A footprint is clear when its centre and corners keep off every corridor.
    bool clearBox(glm::vec2 centre, glm::vec2 half) const {
        // Tests the circle through the corners, which is stricter than the box itself: a 10 by 10
        // m block needs 7.07 + 4.5 = 11.57 m from its centre to a line.
        const float radius = glm::length(half);
        return clear(centre, radius);
    }

    void pavementRing(float hx, float hz) {
        const float w = kPavement;
        for (const float side : {-1.0f, 1.0f}) {
            // The side strips take the corners and the end strips stop at the lot's width, so no
            // pavement is drawn twice; the kerbs below split their corners the same way.
            slab({side * (hx + w * 0.5f), 0.03f, 0.0f}, {w, 0.12f, 2.0f * (hz + w)}, kPavementGrey);
            slab({0.0f, 0.03f, side * (hz + w * 0.5f)}, {2.0f * hx, 0.12f, w}, kPavementGrey);
            slab({side * (hx + w + kKerb * 0.5f), 0.05f, 0.0f}, {kKerb, 0.16f, 2.0f * (hz + w + kKerb)},
                 kKerbStone);
            slab({0.0f, 0.05f, side * (hz + w + kKerb * 0.5f)}, {2.0f * (hx + w), 0.16f, kKerb}, kKerbStone);
        }
    }

    void sideStreet(float side, float from) {
        const float length = 2.0f * (hz_ + kReach);
        const float x = side * (from + kStreet * 0.5f);
        slab({x, -0.01f, 0.0f}, {kStreet, 0.06f, length}, kStreetAsphalt);
        for (float z = -hz_ - kReach + 2.0f; z < hz_ + kReach; z += 5.0f)
            slab({x, 0.025f, z}, {0.18f, 0.01f, 2.4f}, kStreetPaint);
        // The far pavement with its kerb.
        const float outer = from + kStreet;
        slab({side * (outer + kKerb * 0.5f), 0.05f, 0.0f}, {kKerb, 0.16f, length}, kKerbStone);
        slab({side * (outer + kKerb + kPavement * 0.5f), 0.03f, 0.0f}, {kPavement, 0.12f, length},
             kPavementGrey);
    }

    void crossStreet(float from) {
        const float width = 2.0f * (hx_ + kReach);
        const float z = from + kStreet * 0.5f;
        // 5 mm above the side streets' asphalt, so that the two surfaces do not coincide where the
        // streets cross.
        slab({0.0f, -0.005f, z}, {width, 0.06f, kStreet}, kStreetAsphalt);
        for (float x = -hx_ - kReach + 2.0f; x < hx_ + kReach; x += 5.0f)
            slab({x, 0.03f, z}, {2.4f, 0.01f, 0.18f}, kStreetPaint);
        const float outer = from + kStreet;
        slab({0.0f, 0.05f, outer + kKerb * 0.5f}, {width, 0.16f, kKerb}, kKerbStone);
        slab({0.0f, 0.03f, outer + kKerb + kPavement * 0.5f}, {width, 0.12f, kPavement}, kPavementGrey);
    }

    void lamp(glm::vec2 p, float facing) {
        if (!clear(p, 0.6f))
            return;
        slab({p.x, 2.6f, p.y}, {0.18f, 5.2f, 0.18f}, kPole);
        slab({p.x + facing * 0.55f, 5.1f, p.y}, {1.1f, 0.12f, 0.14f}, kPole);
        b_.slot(1).color(kLampGlow).transform(at({p.x + facing * 1.0f, 5.0f, p.y})).box({0.5f, 0.12f, 0.3f});
        b_.slot(0);
    }

    void lampRow(float x, float hz) {
        const float gap = dice_.range(9.0f, 12.0f);
        for (const float side : {-1.0f, 1.0f})
            for (float z = -hz + 2.0f; z <= hz; z += gap)
                lamp({side * x, z}, side);
    }

    void tree(glm::vec2 p, float scale) {
        // Tested before the draws below: a tree that is left out uses up none of them, so a new
        // corridor can also change the planting after it.
        if (!clear(p, 1.6f * scale))
            return;
        const glm::vec3 leaves = kLeaves[dice_.pick(kLeaves.size())];
        slab({p.x, 0.8f * scale, p.y}, {0.35f * scale, 1.6f * scale, 0.35f * scale}, kTrunk);
        b_.color(leaves).transform(at({p.x, 0.0f, p.y}) * glm::scale(glm::mat4(1.0f), glm::vec3(scale)));
        // Both crowns start lower than the trunk's top at 1.6, at 1.2 or 1.3 before scaling, which
        // leaves no gap between them.
        if (dice_.chance(0.5f))
            b_.lathe({{0.0f, 1.2f}, {1.7f, 1.7f}, {0.0f, 5.2f}}, 7);
        else
            b_.lathe({{0.0f, 1.3f}, {1.3f, 1.8f}, {1.6f, 2.9f}, {1.1f, 4.0f}, {0.0f, 4.4f}}, 7);
    }

    // extraRows is the chance that each spot of a second, looser belt 3 to 9 m further out gets a
    // tree; 0 leaves the belt out and draws nothing for it.
    void treeRow(float side, float x, float fromZ, float toZ, float extraRows) {
        for (float z = fromZ; z <= toZ; z += dice_.range(5.0f, 8.0f))
            tree({side * (x + dice_.range(0.0f, 1.0f)), z}, dice_.range(0.8f, 1.15f));
        if (extraRows > 0.0f)
            for (float z = fromZ - 4.0f; z <= toZ + 6.0f; z += dice_.range(4.0f, 7.0f))
                if (dice_.chance(extraRows))
                    tree({side * (x + dice_.range(3.0f, 9.0f)), z}, dice_.range(0.8f, 1.3f));
    }

    void scatterTrees(float fromZ, float toZ) {
        for (float z = fromZ; z >= toZ; z -= dice_.range(4.0f, 7.0f))
            for (float x = -hx_ - 8.0f; x <= hx_ + 8.0f; x += dice_.range(5.0f, 9.0f))
                if (dice_.chance(0.45f))
                    tree({x, z + dice_.range(-1.5f, 1.5f)}, dice_.range(0.8f, 1.2f));
    }

    // A block with a darker parapet and rows of windows on the face towards the lot.
    void building(glm::vec2 centre, glm::vec2 size, float height, glm::vec2 facing) {
        if (!clearBox(centre, size * 0.5f))
            return;
        const glm::vec3 wall = kWalls[dice_.pick(kWalls.size())];
        slab({centre.x, height * 0.5f, centre.y}, {size.x, height, size.y}, wall);
        slab({centre.x, height + 0.2f, centre.y}, {size.x + 0.2f, 0.4f, size.y + 0.2f}, wall * 0.72f);
        const glm::vec2 half = size * 0.5f;
        const bool alongX = std::abs(facing.y) > 0.5f;
        const float span = alongX ? size.x : size.y;
        const int columns = std::max(1, static_cast<int>(span / 3.0f));
        // A wall 10 m wide and 12 m high gets 3 columns, centred at -3.33, 0 and 3.33, and 3
        // floors at 2, 5.2 and 8.4 m; a smaller block still gets one window.
        const int floors = std::max(1, static_cast<int>((height - 1.0f) / 3.2f));
        for (int f = 0; f < floors; ++f) {
            const float y = 2.0f + 3.2f * static_cast<float>(f);
            for (int c = 0; c < columns; ++c) {
                const float along =
                    -span * 0.5f + span * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
                const glm::vec3 at =
                    alongX ? glm::vec3(centre.x + along, y, centre.y + facing.y * (half.y + 0.02f))
                           : glm::vec3(centre.x + facing.x * (half.x + 0.02f), y, centre.y + along);
                window(at, {facing.x, 0.0f, facing.y});
            }
        }
    }

    // A flat pane on a wall, facing out: two triangles, far cheaper to draw than a box.
    void window(glm::vec3 at, glm::vec3 out) {
        const glm::vec3 across = glm::vec3(out.z, 0.0f, -out.x) * 0.65f;
        const glm::vec3 up{0.0f, 0.75f, 0.0f};
        // The corners are already lot coordinates, so the transform left by the last slab has to
        // go.
        b_.color(kWindow).resetTransform();
        // Both triangles run counterclockwise seen from outside, with across pointing to the
        // viewer's right.
        b_.triangle(at - across - up, at + across - up, at + across + up);
        b_.triangle(at - across - up, at + across + up, at - across + up);
    }

    void buildingRow(float side, float from, float fromZ, float toZ) {
        // Only the start of a plot is checked against toZ, so the last one may run past it. A
        // building refused for a corridor still takes up its plot, which leaves a gap.
        for (float z = fromZ; z < toZ;) {
            const float width = dice_.range(8.0f, 14.0f);
            const float depth = dice_.range(9.0f, 14.0f);
            if (dice_.chance(0.85f))
                building({side * (from + depth * 0.5f), z + width * 0.5f}, {depth, width},
                         dice_.range(6.0f, 17.0f), {-side, 0.0f});
            else
                tree({side * (from + 3.0f), z + width * 0.5f}, 1.2f);
            z += width + dice_.range(1.0f, 3.0f);
        }
    }

    void farRow(float from) {
        for (float x = -hx_ - 40.0f; x < hx_ + 40.0f;) {
            const float width = dice_.range(8.0f, 14.0f);
            const float depth = dice_.range(9.0f, 14.0f);
            building({x + width * 0.5f, from + depth * 0.5f}, {width, depth}, dice_.range(7.0f, 20.0f),
                     {0.0f, -1.0f});
            x += width + dice_.range(1.0f, 3.0f);
        }
    }

    MeshBuilder b_;
    Dice dice_;
    float hx_, hz_;
    std::vector<Segment> corridors_;
};

} // namespace

std::shared_ptr<Mesh> buildSurroundingsMesh(const LevelDesc& level) {
    // Laid out when the mesh is first read, that is drawn: a run that draws
    // nothing never lays out the streets and buildings around the lot.
    return std::make_shared<Mesh>([level] {
        // The closure holds its own copy of the description, so the caller's may be gone by the
        // time of the first draw.
        Surroundings s(level);
        return *(level.IsUndergroundParking ? s.basement() : s.daylight());
    });
}

void attachSurroundings(Object& object, const LevelDesc& level) {
    auto glow = Material::make(glm::vec4(1.0f), "SurroundingsGlow");
    glow->unlit = true;
    MeshRenderer* renderer = object.addComponent<MeshRenderer>(
        buildSurroundingsMesh(level), Material::make(glm::vec4(1.0f), "Surroundings"));
    // Second in the list to match slot 1 of the mesh, where the lamp heads and strip lights are.
    renderer->materials.push_back(glow);
}

} // namespace tv
