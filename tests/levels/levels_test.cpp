// Every shipped move must need more than a tap: the car's footprint swept
// along the path as prepared hits something (an obstacle, or the ground a
// moving hazard covers at some time), and some range of sideways bends of the
// middle anchor gets it to its bay without touching anything that stands
// still.

#include "hazards/HazardModels.h"
#include "hazards/HazardRigs.h"
#include "levels/GameData.h"
#include "levels/HazardKinds.h"
#include "platform/bezier/BezierPath.h"
#include "platform/core/Node.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

constexpr float kCarWidth = 2.0f;
constexpr float kCarLength = 4.4f;
// The drift swings the body off the path a little; a solution needs this much room.
constexpr float kClearance = 0.2f;
constexpr float kStep = 0.1f;
// A launch without a drag still nudges the bend point to x = 0.01.
constexpr float kTap = 0.01f;
constexpr float kMaxBend = 8.0f;
// A usable bend range is at least this wide, so a finger can find it.
constexpr float kMinRange = 0.3f;
// A cone's base, corner to corner.
constexpr float kConeRadius = 0.4f;

using Quad = std::array<glm::vec2, 4>;

struct Blocker {
    Quad box{};
    bool round = false;
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
};

glm::vec2 flat(const glm::vec3& v) {
    return {v.x, v.z};
}

glm::vec2 yawDirection(float yaw) {
    return {std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
}

Quad rectangle(glm::vec2 centre, glm::vec2 forward, float width, float length) {
    const glm::vec2 right(forward.y, -forward.x);
    const glm::vec2 f = forward * (length / 2), r = right * (width / 2);
    return {centre + f + r, centre + f - r, centre - f - r, centre - f + r};
}

bool separated(const Quad& a, const Quad& b, glm::vec2 axis) {
    float minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        minA = std::min(minA, glm::dot(a[i], axis));
        maxA = std::max(maxA, glm::dot(a[i], axis));
        minB = std::min(minB, glm::dot(b[i], axis));
        maxB = std::max(maxB, glm::dot(b[i], axis));
    }
    return maxA <= minB || maxB <= minA;
}

bool overlaps(const Quad& a, const Quad& b) {
    for (const Quad* q : {&a, &b})
        for (int i = 0; i < 2; ++i) {
            const glm::vec2 edge = (*q)[i + 1] - (*q)[i];
            if (separated(a, b, {-edge.y, edge.x}))
                return false;
        }
    return true;
}

bool overlapsCircle(const Quad& r, glm::vec2 c, float radius) {
    const glm::vec2 ex = r[1] - r[0], ez = r[3] - r[0];
    const float u = glm::clamp(glm::dot(c - r[0], ex) / glm::dot(ex, ex), 0.0f, 1.0f);
    const float v = glm::clamp(glm::dot(c - r[0], ez) / glm::dot(ez, ez), 0.0f, 1.0f);
    return glm::distance(r[0] + ex * u + ez * v, c) < radius;
}

struct Placed {
    glm::vec2 position;
    glm::vec2 forward;
};

// World placements along a player path with point 3 moved sideways by `bend`.
std::vector<Placed> sweep(const PathDesc& desc, float bend) {
    std::vector<glm::vec3> points = desc.points;
    points[3] = {points[3].x + bend, 0.0f, points[3].z};
    const BezierPath path = *BezierPath::create(points);
    const VertexPath& vp = path.vertexPath();
    const glm::quat turn = quatFromEuler({0.0f, desc.pose.yaw, 0.0f});
    std::vector<Placed> out;
    for (float d = 0.0f;; d += kStep) {
        const float at = std::min(d, vp.length());
        out.push_back({flat(desc.pose.position + turn * vp.pointAtDistance(at, EndOfPath::Stop)),
                       glm::normalize(flat(turn * vp.directionAtDistance(at, EndOfPath::Stop)))});
        if (at >= vp.length())
            return out;
    }
}

// What stands in the way of move m: the lot's obstacles, its parked cars, the
// player cars parked by earlier moves and the cars still waiting elsewhere.
std::vector<Blocker> blockers(const LevelDesc& level, size_t m) {
    std::vector<Blocker> out;
    for (const ObstacleDesc& o : level.obstacles) {
        Blocker b;
        if (o.shape == ObstacleShape::Cylinder) {
            b.round = true;
            b.centre = flat(o.pose.position);
            b.radius = o.size.x / 2;
        } else {
            b.box = rectangle(flat(o.pose.position), yawDirection(o.pose.yaw), o.size.x, o.size.z);
        }
        out.push_back(b);
    }
    auto car = [&out](glm::vec2 at, glm::vec2 forward) {
        out.push_back({rectangle(at, forward, kCarWidth, kCarLength)});
    };
    for (const ParkedCarDesc& c : level.parkedCars)
        car(flat(c.pose.position), yawDirection(c.pose.yaw));
    // Cones and barricades stand until a car knocks them over.
    for (const ConeDesc& c : level.cones)
        out.push_back({{}, true, flat(c.position), kConeRadius});
    for (const BarricadeDesc& b : level.barricades)
        out.push_back({rectangle(flat(b.pose.position), yawDirection(b.pose.yaw), b.width, 0.5f)});
    const PathDesc& own = level.moves[m].path;
    for (size_t j = 0; j < level.moves.size(); ++j) {
        const PathDesc& other = level.moves[j].path;
        if (j < m) {
            const Placed end = sweep(other, 0.0f).back();
            car(end.position, end.forward);
        } else if (j > m && other.pose.position != own.pose.position) {
            car(flat(other.pose.position), yawDirection(other.pose.yaw));
        }
    }
    return out;
}

// A band of that width from a to b.
Blocker band(glm::vec2 a, glm::vec2 b, float width) {
    const float length = glm::distance(a, b);
    const glm::vec2 forward = length > 0.0f ? (b - a) / length : glm::vec2(0.0f, 1.0f);
    return {rectangle((a + b) * 0.5f, forward, width, length)};
}

// The ground the moving hazards cover at some time: a car in their way may
// be hit, depending on when it comes.
std::vector<Blocker> movingHazards(const LevelDesc& level) {
    std::vector<Blocker> out;
    for (const TrafficCarDesc& t : level.traffic) {
        const BezierPath path = *BezierPath::create(t.path.points);
        const VertexPath& vp = path.vertexPath();
        const glm::quat turn = quatFromEuler({0.0f, t.path.pose.yaw, 0.0f});
        for (float d = t.startPosition; d <= vp.length(); d += 1.0f)
            out.push_back(
                {rectangle(flat(t.path.pose.position + turn * vp.pointAtDistance(d, EndOfPath::Stop)),
                           glm::normalize(flat(turn * vp.directionAtDistance(d, EndOfPath::Stop))), kCarWidth,
                           kCarLength)});
    }
    for (const BarrierDesc& b : level.barriers) {
        // The arm lies along the post's +x when it is down.
        const glm::vec2 post = flat(b.pose.position);
        const glm::vec2 along(std::cos(glm::radians(b.pose.yaw)), -std::sin(glm::radians(b.pose.yaw)));
        out.push_back(band(post, post + along * b.length, 0.3f));
    }
    for (const TrainDesc& t : level.trains) {
        const glm::vec2 start = flat(t.pose.position);
        const float run = t.length + hazard_rig::trainLength(t.wagons);
        out.push_back(band(start, start + yawDirection(t.pose.yaw) * run, hazard_look::kTrainWidth));
    }
    for (const PedestrianDesc& p : level.pedestrians)
        out.push_back(band(flat(p.from), flat(p.to), 0.8f));
    for (const LaneDesc& l : level.lanes) {
        const glm::vec2 start = flat(l.pose.position), forward = yawDirection(l.pose.yaw);
        out.push_back(band(start - forward * (kCarLength / 2), start + forward * (l.length + kCarLength / 2),
                           kCarWidth));
    }
    for (const CirclingCarDesc& c : level.circlingCars)
        out.push_back({{}, true, flat(c.pose.position), c.radius + kCarLength / 2});
    return out;
}

bool collides(const std::vector<Placed>& route, const std::vector<Blocker>& blockers, float margin) {
    for (const Placed& p : route) {
        const Quad body = rectangle(p.position, p.forward, kCarWidth + margin, kCarLength + margin);
        for (const Blocker& b : blockers)
            if (b.round ? overlapsCircle(body, b.centre, b.radius) : overlaps(body, b.box))
                return true;
    }
    return false;
}

// The bay marking that holds the spot, if any.
const MarkingDesc* bayAt(const LevelDesc& level, glm::vec2 spot) {
    for (const MarkingDesc& m : level.markings) {
        if (m.kind != MarkingKind::Bay)
            continue;
        const glm::vec2 f = yawDirection(m.pose.yaw), r(f.y, -f.x);
        const glm::vec2 d = spot - flat(m.pose.position);
        if (std::abs(glm::dot(d, r)) <= m.size.x / 2 && std::abs(glm::dot(d, f)) <= m.size.y / 2)
            return &m;
    }
    return nullptr;
}

// The sweep below knows each kind of hazard by its list: a kind added to the
// table must be added to blockers() (what stands still) or movingHazards().
TEST(ShippedLevelsTest, TheSweepKnowsEveryHazardKind) {
    const std::vector<std::string> swept{"traffic",    "barriers",    "trains", "cones",
                                         "barricades", "pedestrians", "lanes",  "circlingCars"};
    for (const HazardKind* kind : hazardKinds())
        EXPECT_NE(std::find(swept.begin(), swept.end(), kind->fileKey), swept.end())
            << kind->fileKey << " is not swept";
}

// The sweep over every shipped level is split into shards of every
// kShards-th level, so the suite runs them side by side.
constexpr int kShards = 8;

class ShippedLevelsShard : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelsShard, EveryMoveNeedsABendAndHasOne) {
    const CatalogueRead read = readCatalogue(TARVELLO_SOURCE_DATA_DIR);
    ASSERT_TRUE(read.catalogue) << read.error;
    const CatalogueFiles& files = *read.catalogue;
    for (size_t l = static_cast<size_t>(GetParam()); l < files.levels.size(); l += kShards) {
        const LevelDesc& level = files.levels[l];
        for (size_t m = 0; m < level.moves.size(); ++m) {
            const std::string where = files.levelFiles[l].filename().string() + " move " + std::to_string(m);
            const MoveDesc& move = level.moves[m];
            const std::vector<Blocker> inTheWay = blockers(level, m);

            std::vector<Blocker> anything = inTheWay;
            for (const Blocker& b : movingHazards(level))
                anything.push_back(b);
            EXPECT_TRUE(collides(sweep(move.path, kTap), anything, 0.0f)) << where << ": a tap parks the car";

            float widest = 0.0f, run = 0.0f;
            for (float bend = -kMaxBend; bend <= kMaxBend; bend += kStep) {
                run = collides(sweep(move.path, bend), inTheWay, kClearance) ? 0.0f : run + kStep;
                widest = std::max(widest, run - kStep);
            }
            EXPECT_GE(widest, kMinRange) << where << ": no bend gets the car through";

            const Placed end = sweep(move.path, 0.0f).back();
            const MarkingDesc* bay = bayAt(level, end.position);
            ASSERT_NE(bay, nullptr) << where << ": the spot is not in a painted bay";
            // A parallel spot is entered at an angle; the drift lines the car up.
            if (move.parkingType != LevelController::ParkingType::Parallel) {
                EXPECT_GT(std::abs(glm::dot(end.forward, yawDirection(bay->pose.yaw))),
                          std::cos(glm::radians(15.0f)))
                    << where << ": the car ends across its bay";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKthLevel, ShippedLevelsShard, ::testing::Range(0, kShards));

} // namespace
} // namespace tv
