/*
 * Compares the curve and its sampled, distance-based form with an independent double precision
 * evaluation of the same cubics. A path is created from points, its vertex path answers queries by
 * distance, and the reference functions turn the answers back into a curve parameter and a
 * measured length. A shared table of shapes, from straight lines to near cusps and a closed loop,
 * feeds both the sweeping tests and the ones that pick a shape by index. Moved points reach the
 * vertex path only through rebuild(), so editing tests call it before they measure.
 */
#include "platform/bezier/BezierPath.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace tv {
namespace {

using Points = std::vector<glm::vec3>;

// Independent reference: the cubic in double precision, measured with a very fine polyline.
glm::dvec3 referencePoint(const Points& p, bool closed, double u) {
    // Neighbouring segments share an anchor, so an open path of 7 points has (7 - 1) / 3 = 2
    // segments, while a closed one of 9 has 9 / 3 = 3.
    const int segments = closed ? static_cast<int>(p.size()) / 3 : (static_cast<int>(p.size()) - 1) / 3;
    // The cap makes u equal to the segment count land on the last segment with t = 1, instead of
    // on a segment past the end.
    const int s = std::min(static_cast<int>(u), segments - 1);
    const double t = u - s;
    const double w[4] = {(1 - t) * (1 - t) * (1 - t), 3 * (1 - t) * (1 - t) * t, 3 * (1 - t) * t * t,
                         t * t * t};
    glm::dvec3 out(0.0);
    for (int k = 0; k < 4; ++k) {
        // The modulo closes the loop: with 9 points, segment 2 asks for index 9 as its last point
        // and gets point 0. Open paths never reach the wrap.
        out += w[k] * glm::dvec3(p[static_cast<std::size_t>(3 * s + k) % p.size()]);
    }
    return out;
}

// Arc length from parameter 0 to u (u runs over [0, segments]).
double referenceLength(const Points& p, bool closed, double u, int chordsPerUnit = 100000) {
    // Keeps at least one chord when u is tiny or zero. The whole of a two-segment path is measured
    // with 200000 chords at the default density.
    const int chords = std::max(1, static_cast<int>(u * chordsPerUnit));
    double total = 0.0;
    glm::dvec3 prev = referencePoint(p, closed, 0.0);
    for (int i = 1; i <= chords; ++i) {
        const glm::dvec3 next = referencePoint(p, closed, u * i / chords);
        total += glm::length(next - prev);
        prev = next;
    }
    return total;
}

BezierPath makePath(const Points& points, bool closed = false) {
    auto path = BezierPath::create(points, closed);
    EXPECT_TRUE(path.has_value()) << BezierPath::checkPoints(points, closed);
    // A refused shape is reported by the expectation above, and the test then carries on with a
    // path of seven points at the origin, so no caller dereferences an empty optional.
    return path.value_or(*BezierPath::create(Points(7, glm::vec3(0.0f))));
}

// Seven evenly spaced points on the z axis: parameter and distance are proportional, length 6.
const Points kStraightZ = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}};

// Yields a path of length 6 only if dir has unit length, since the points lie at 0 to 6 times dir.
Points straightAlong(const glm::vec3& dir) {
    Points p;
    for (int i = 0; i < 7; ++i) {
        p.push_back(static_cast<float>(i) * dir);
    }
    return p;
}

struct ShapeCase {
    std::string name;
    Points points;
    bool closed = false;
};

const std::vector<ShapeCase>& shapes() {
    // Order matters: tests take index 1 for uneven controls, 3 for the hard bend, 6 for controls
    // on anchors, and the last entry for the closed loop. New shapes belong between index 6 and
    // the last entry, or those tests need new indices.
    static const std::vector<ShapeCase> cases = {
        {"straight", kStraightZ},
        {"straight_uneven_controls",
         {{0, 0, 0}, {0, 0, 0.2f}, {0, 0, 2.9f}, {0, 0, 3}, {0, 0, 5}, {0, 0, 5.9f}, {0, 0, 6}}},
        {"player_path_gentle",
         {{0, 0, 0}, {0, 0, 3}, {1, 0, 5}, {2, 0, 8}, {3, 0, 11}, {2, 0, 13}, {2, 0, 16}}},
        {"player_path_hard_bend",
         {{0, 0, 0}, {0, 0, 4}, {9, 0, 4}, {9, 0, 8}, {9, 0, 12}, {-3, 0, 12}, {-3, 0, 16}}},
        {"hairpin", {{0, 0, 0}, {0, 0, 10}, {6, 0, 10}, {6, 0, 0}, {6, 0, -10}, {12, 0, -10}, {12, 0, 0}}},
        {"crossed_controls_near_cusp",
         {{0, 0, 0}, {8, 0, 6}, {-8, 0, 6}, {0, 0, 1}, {5, 0, -6}, {5, 0, 9}, {0, 0, 4}}},
        {"controls_on_anchors",
         {{0, 0, 0}, {0, 0, 0}, {4, 0, 6}, {4, 0, 6}, {4, 0, 6}, {0, 0, 12}, {0, 0, 12}}},
        {"rising_3d", {{0, 0, 0}, {1, 2, 3}, {4, 4, 2}, {5, 5, 6}, {6, 6, 10}, {2, 1, 9}, {0, 0, 12}}},
        {"long_road",
         {{0, 0, 0},
          {20, 0, 10},
          {40, 0, -10},
          {60, 0, 0},
          {80, 0, 10},
          {90, 0, 40},
          {70, 0, 60},
          {50, 0, 80},
          {10, 0, 90},
          {-20, 0, 70}}},
        {"closed_loop",
         {{0, 0, 0},
          {5, 0, 0},
          {10, 0, 5},
          {10, 0, 10},
          {10, 0, 15},
          {-5, 0, 15},
          {-5, 0, 10},
          {-5, 0, 5},
          {-5, 0, 0}},
         true},
    };
    return cases;
}

double relativeError(double value, double reference) {
    // The reference must not be zero, so a path collapsed to one point can't be judged with this.
    return std::abs(value - reference) / reference;
}

TEST(BezierPathCreate, PointCountsAreCheckedForTheShape) {
    struct Row {
        std::size_t count;
        bool closed;
        bool accepted;
    };
    // Open paths take 3n + 1 points and closed ones 3n, with n at least 1. Thus 4 points are
    // accepted open but refused closed, and 3 the other way round.
    const Row rows[] = {{0, false, false}, {1, false, false}, {3, false, false}, {4, false, true},
                        {5, false, false}, {6, false, false}, {7, false, true},  {8, false, false},
                        {10, false, true}, {0, true, false},  {2, true, false},  {3, true, true},
                        {4, true, false},  {6, true, true},   {7, true, false},  {9, true, true}};
    for (const Row& row : rows) {
        // The points coincide, which shows that only the count decides here: a path without extent
        // is still a valid one.
        const Points points(row.count, glm::vec3(1.0f, 2.0f, 3.0f));
        const auto path = BezierPath::create(points, row.closed);
        const std::string error = BezierPath::checkPoints(points, row.closed);
        SCOPED_TRACE("count " + std::to_string(row.count) + (row.closed ? " closed" : " open"));
        EXPECT_EQ(path.has_value(), row.accepted);
        EXPECT_EQ(error.empty(), row.accepted);
        if (!row.accepted) {
            // The message has to name the offending count, not just say that the shape is wrong.
            EXPECT_NE(error.find(std::to_string(row.count)), std::string::npos) << error;
        } else {
            EXPECT_EQ(path->numPoints(), static_cast<int>(row.count));
            EXPECT_EQ(path->numSegments(),
                      static_cast<int>(row.closed ? row.count / 3 : (row.count - 1) / 3));
        }
    }
}

TEST(BezierPathCreate, NonFiniteCoordinatesAreRefused) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Points points = kStraightZ;
        points[4].y = bad;
        EXPECT_FALSE(BezierPath::create(points).has_value());
        // The message counts points from zero, matching the index that was spoiled above.
        EXPECT_NE(BezierPath::checkPoints(points).find("point 4"), std::string::npos);
    }
}

TEST(BezierPathPoints, OutOfRangeReadsGiveOriginAndMovesAreIgnored) {
    BezierPath path = makePath(kStraightZ);
    EXPECT_EQ(path.point(6), glm::vec3(0, 0, 6));
    EXPECT_EQ(path.point(-1), glm::vec3(0.0f));
    EXPECT_EQ(path.point(7), glm::vec3(0.0f));

    path.movePoint(-1, {5, 5, 5});
    path.movePoint(7, {5, 5, 5});
    path.movePoint(1000, {5, 5, 5});
    // A valid index with a non-finite coordinate is ignored too, so a drag that produces NaN can't
    // spoil a path that passed the checks at creation.
    path.movePoint(2, {std::numeric_limits<float>::quiet_NaN(), 0, 0});
    path.rebuild();
    // Exact comparison: a refused move must leave the stored points untouched, not merely close.
    EXPECT_EQ(path.points(), kStraightZ);
    EXPECT_NEAR(path.vertexPath().length(), 6.0f, 1e-4f);
}

TEST(BezierPathPoints, EvaluateMatchesTheCubicAndClampsItsArguments) {
    const BezierPath path = makePath(shapes()[3].points);
    for (int s = 0; s < 2; ++s) {
        for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            // The reference takes one running parameter, so segment 1 at t = 0.25 is u = 1.25. At
            // u = 1 it switches to the second segment's start, which is the same anchor.
            const glm::dvec3 ref = referencePoint(path.points(), false, s + t);
            EXPECT_LT(glm::length(glm::dvec3(path.evaluate(s, t)) - ref), 1e-4) << s << " " << t;
        }
    }
    // Both arguments are clamped separately: segment 5 becomes 1 and t = 2 becomes 1, which is the
    // end anchor. The negative pair ends at the first point in the same way.
    EXPECT_EQ(path.evaluate(5, 2.0f), path.point(6));
    EXPECT_EQ(path.evaluate(-1, -1.0f), path.point(0));
}

TEST(BezierPathPoints, ClosedPathRunsBackToTheFirstPoint) {
    const ShapeCase& loop = shapes().back();
    const BezierPath path = makePath(loop.points, true);
    EXPECT_EQ(path.numSegments(), 3);
    EXPECT_EQ(path.segment(2)[3], path.point(0));
    const VertexPath& vp = path.vertexPath();
    // Stop is needed here, because Loop maps the full length to distance 0 and would return the
    // first point even if the closing segment were absent.
    EXPECT_LT(glm::length(vp.pointAtDistance(vp.length(), EndOfPath::Stop) - path.point(0)), 1e-4f);
}

TEST(VertexPathLength, MatchesNumericArcLength) {
    for (const ShapeCase& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const BezierPath path = makePath(shape.points, shape.closed);
        const double ref = referenceLength(shape.points, shape.closed, path.numSegments());
        EXPECT_LT(relativeError(path.vertexPath().length(), ref), 1e-5)
            << path.vertexPath().length() << " vs " << ref;
    }
}

TEST(VertexPathLength, StraightLinesHaveTheirExactLength) {
    EXPECT_NEAR(makePath(kStraightZ).vertexPath().length(), 6.0f, 1e-5f);
    // Uneven controls change the speed along the line, but z never runs backwards, so the length
    // is still the distance between the ends.
    EXPECT_NEAR(makePath(shapes()[1].points).vertexPath().length(), 6.0f, 1e-5f);
    EXPECT_NEAR(makePath(straightAlong({0.6f, 0.0f, 0.8f})).vertexPath().length(), 6.0f, 1e-5f);
}

TEST(VertexPathDistance, PointAtDistanceLiesThatFarAlongTheCurve) {
    for (const ShapeCase& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const BezierPath path = makePath(shape.points, shape.closed);
        const VertexPath& vp = path.vertexPath();
        for (float fraction : {0.1f, 0.33f, 0.5f, 0.77f, 0.95f}) {
            const float d = fraction * vp.length();
            // Time runs from 0 to 1 over the whole path, so multiplying by the segment count gives
            // the reference's u: 0.75 on two segments is u = 1.5, halfway through the second.
            const double u = static_cast<double>(vp.timeAtDistance(d, EndOfPath::Stop)) * path.numSegments();
            // Measuring back from the start to u closes the circle: the arc length found there
            // must be the distance that was asked for. This fails if time is treated as
            // proportional to distance.
            const double along = referenceLength(shape.points, shape.closed, u, 20000);
            EXPECT_LT(std::abs(along - d), 1e-4 * vp.length()) << "fraction " << fraction;
            const glm::dvec3 expected = referencePoint(shape.points, shape.closed, u);
            EXPECT_LT(glm::length(glm::dvec3(vp.pointAtDistance(d, EndOfPath::Stop)) - expected), 1e-3);
        }
    }
}

TEST(VertexPathDistance, EndOfPathBehaviours) {
    struct Row {
        EndOfPath end;
        float distance;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // On a path of length 6, Loop repeats every 6, so -13 becomes -13 + 18 = 5 and exactly 6
    // becomes 0. Reverse repeats every 12 and runs back in the second half, so 8 gives 12 - 8 = 4
    // and -7 gives 5. Stop clamps infinities to the nearer end; NaN gives 0 under both Loop and
    // Stop.
    const Row rows[] = {
        {EndOfPath::Loop, 2.5f, 2.5f},     {EndOfPath::Loop, 7.0f, 1.0f},
        {EndOfPath::Loop, 20.5f, 2.5f},    {EndOfPath::Loop, -1.0f, 5.0f},
        {EndOfPath::Loop, -13.0f, 5.0f},   {EndOfPath::Loop, 6.0f, 0.0f},
        {EndOfPath::Loop, nan, 0.0f},      {EndOfPath::Loop, inf, 0.0f},
        {EndOfPath::Stop, 3.0f, 3.0f},     {EndOfPath::Stop, -2.0f, 0.0f},
        {EndOfPath::Stop, 8.0f, 6.0f},     {EndOfPath::Stop, inf, 6.0f},
        {EndOfPath::Stop, -inf, 0.0f},     {EndOfPath::Stop, nan, 0.0f},
        {EndOfPath::Reverse, 4.0f, 4.0f},  {EndOfPath::Reverse, 6.0f, 6.0f},
        {EndOfPath::Reverse, 8.0f, 4.0f},  {EndOfPath::Reverse, 13.0f, 1.0f},
        {EndOfPath::Reverse, 16.0f, 4.0f}, {EndOfPath::Reverse, -1.0f, 1.0f},
        {EndOfPath::Reverse, -7.0f, 5.0f},
    };
    const BezierPath path = makePath(kStraightZ);
    const VertexPath& vp = path.vertexPath();
    for (const Row& row : rows) {
        SCOPED_TRACE("end " + std::to_string(static_cast<int>(row.end)) + " distance " +
                     std::to_string(row.distance));
        EXPECT_NEAR(vp.mapDistance(row.distance, row.end), row.expected, 1e-4f);
        const glm::vec3 p = vp.pointAtDistance(row.distance, row.end);
        // On this line z equals the distance from the start, so one expected value serves the
        // mapping, the position and, divided by 6, the time.
        EXPECT_NEAR(p.z, row.expected, 1e-4f);
        EXPECT_NEAR(p.x, 0.0f, 1e-6f);
        EXPECT_NEAR(vp.timeAtDistance(row.distance, row.end), row.expected / 6.0f, 1e-5f);
    }
}

float yawDegrees(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    // The angle is measured from +z towards +x, so a forward of (1,0,0) gives 90. Negative results
    // are shifted up to match the 0 to 360 range of the table.
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

TEST(VertexPathRotation, AxisAlignedPathsGiveTheirYaw) {
    struct Row {
        glm::vec3 direction;
        float yaw;
        glm::vec3 right;
    };
    const float h = std::sqrt(0.5f);
    const Row rows[] = {{{0, 0, 1}, 0.0f, {1, 0, 0}},
                        {{1, 0, 0}, 90.0f, {0, 0, -1}},
                        {{0, 0, -1}, 180.0f, {-1, 0, 0}},
                        {{-1, 0, 0}, 270.0f, {0, 0, 1}},
                        {{h, 0, h}, 45.0f, {h, 0, -h}}};
    for (const Row& row : rows) {
        SCOPED_TRACE("yaw " + std::to_string(row.yaw));
        const BezierPath path = makePath(straightAlong(row.direction));
        const VertexPath& vp = path.vertexPath();
        for (float d : {0.0f, 2.7f, 6.0f}) {
            const glm::quat q = vp.rotationAtDistance(d, EndOfPath::Stop);
            const glm::quat pureYaw = glm::angleAxis(glm::radians(row.yaw), glm::vec3(0, 1, 0));
            // A quaternion and its negation are the same rotation, so the sign of the dot product
            // is dropped.
            EXPECT_NEAR(std::abs(glm::dot(q, pureYaw)), 1.0f, 1e-5f);
            // The half degree offset moves the comparison off the wrap point: a yaw of 359.9999
            // against an expected 0 gives about 0.4999 rather than a false error of nearly 360.
            EXPECT_NEAR(std::fmod(yawDegrees(q) - row.yaw + 360.5f, 360.0f), 0.5f, 1e-3f);
            EXPECT_LT(glm::length(vp.directionAtDistance(d, EndOfPath::Stop) - row.direction), 1e-5f);
            // The normal is the path's right-hand side, which is +x when facing +z and -z when
            // facing +x.
            EXPECT_LT(glm::length(vp.normalAtDistance(d, EndOfPath::Stop) - row.right), 1e-5f);
        }
    }
}

TEST(VertexPathRotation, FollowsTheTangentAndStaysUprightOnAFlatPath) {
    const BezierPath path = makePath(shapes()[3].points);
    const VertexPath& vp = path.vertexPath();
    const float h = 1e-3f;
    for (float fraction = 0.02f; fraction < 1.0f; fraction += 0.07f) {
        const float d = fraction * vp.length();
        // A central difference over 2 mm of path gives a tangent that doesn't rely on the
        // direction query. Stop keeps a probe near the end from jumping to the start, as Loop
        // would make it.
        const glm::vec3 numeric = glm::normalize(vp.pointAtDistance(d + h, EndOfPath::Stop) -
                                                 vp.pointAtDistance(d - h, EndOfPath::Stop));
        const glm::vec3 dir = vp.directionAtDistance(d, EndOfPath::Stop);
        EXPECT_GT(glm::dot(dir, numeric), 0.9999f) << fraction;
        const glm::quat q = vp.rotationAtDistance(d, EndOfPath::Stop);
        EXPECT_LT(glm::length(q * glm::vec3(0, 0, 1) - dir), 1e-5f);
        // The path has no height changes, so up must stay exactly world up; matching the forward
        // direction alone would let roll slip through.
        EXPECT_LT(glm::length(q * glm::vec3(0, 1, 0) - glm::vec3(0, 1, 0)), 1e-5f);
    }
}

TEST(VertexPathRotation, DegeneratePathsStillGiveADirection) {
    // Control points on their anchors: the first derivative vanishes at both ends of segment 0.
    const BezierPath onAnchors = makePath(shapes()[6].points);
    const glm::vec3 towards = glm::normalize(glm::vec3(4, 0, 6));
    EXPECT_GT(glm::dot(onAnchors.vertexPath().directionAtDistance(0.0f, EndOfPath::Stop), towards), 0.9999f);
    // The second segment mirrors the first, so the corner between them lies at half the length.
    // Stepping back slightly keeps the query on the first segment, whose direction is known.
    const float atMiddle = onAnchors.vertexPath().length() * 0.5f - 1e-4f;
    EXPECT_GT(glm::dot(onAnchors.vertexPath().directionAtDistance(atMiddle, EndOfPath::Stop), towards),
              0.999f);

    const BezierPath point = makePath(Points(7, glm::vec3(2, 0, 2)));
    // With no length there is nothing to wrap or divide by: distance queries return the single
    // point, and the direction falls back to +z.
    EXPECT_EQ(point.vertexPath().length(), 0.0f);
    EXPECT_EQ(point.vertexPath().pointAtDistance(3.0f), glm::vec3(2, 0, 2));
    EXPECT_EQ(point.vertexPath().directionAtDistance(3.0f), glm::vec3(0, 0, 1));

    // A default-constructed vertex path has no samples, yet its queries must give the origin, +z
    // and time 0.
    const VertexPath empty;
    EXPECT_EQ(empty.length(), 0.0f);
    EXPECT_EQ(empty.pointAtDistance(1.0f), glm::vec3(0.0f));
    EXPECT_EQ(empty.directionAtDistance(1.0f), glm::vec3(0, 0, 1));
    EXPECT_EQ(empty.timeAtDistance(1.0f), 0.0f);
}

TEST(VertexPathDistance, PositionsMoveSmoothlyAcrossSamples) {
    for (const ShapeCase& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const BezierPath path = makePath(shape.points, shape.closed);
        const VertexPath& vp = path.vertexPath();
        // Many small steps per sample, so every sample boundary is crossed by some step.
        const int steps = path.numSegments() * VertexPath::kSamplesPerSegment * 40;
        const float step = vp.length() / static_cast<float>(steps);
        glm::vec3 prev = vp.pointAtDistance(0.0f, EndOfPath::Stop);
        float shortest = step;
        float longest = 0.0f;
        for (int i = 1; i <= steps; ++i) {
            const glm::vec3 p = vp.pointAtDistance(step * static_cast<float>(i), EndOfPath::Stop);
            shortest = std::min(shortest, glm::length(p - prev));
            longest = std::max(longest, glm::length(p - prev));
            prev = p;
        }
        // A chord is never longer than its arc; it is only shorter where the path has a corner.
        EXPECT_LT(longest, 1.01f * step);
        // Corners test this bound. Controls on anchors turn sharply at half length, but the step
        // count is even, so a step ends on that corner and no chord cuts across it. The crossed
        // shape turns by about 22 degrees at its middle anchor, where a straddling chord keeps at
        // least cos(11.2°), about 0.981 of its arc.
        EXPECT_GT(shortest, 0.98f * step);
    }
}

TEST(BezierPathEditing, MovePointAndRebuildReshapeThePath) {
    BezierPath path = makePath(kStraightZ);

    // Stretching the line: the end anchor moves further along it.
    path.movePoint(6, {0, 0, 9});
    EXPECT_NEAR(path.vertexPath().length(), 6.0f, 1e-4f) << "the sampled path waits for rebuild()";
    path.rebuild();
    EXPECT_NEAR(path.vertexPath().length(), 9.0f, 1e-4f);
    EXPECT_NEAR(path.vertexPath().pointAtDistance(9.0f, EndOfPath::Stop).z, 9.0f, 1e-4f);

    // Bending the middle anchor sideways, as a drag does, lengthens the path; more bend, longer.
    // The path stays mirror-symmetric, so half its length lands on the bend point.
    path.movePoint(6, {0, 0, 6});
    path.rebuild();
    float previous = path.vertexPath().length();
    // The sign flips but the size of the bend grows each time, and by symmetry -6 is longer than
    // 3, so each length must exceed the one before.
    for (float bend : {1.0f, 3.0f, -6.0f}) {
        path.movePoint(3, {bend, 0, 3});
        path.rebuild();
        // The reference reads the path's current points, which include the move, and 2.0 covers
        // both segments.
        const double ref = referenceLength(path.points(), false, 2.0);
        EXPECT_LT(relativeError(path.vertexPath().length(), ref), 1e-5) << bend;
        EXPECT_GT(path.vertexPath().length(), previous) << bend;
        previous = path.vertexPath().length();
        EXPECT_LT(glm::length(path.vertexPath().pointAtDistance(ref / 2.0, EndOfPath::Stop) -
                              glm::vec3(bend, 0, 3)),
                  1e-2f);
    }

    // Straightening again restores the length exactly.
    path.movePoint(3, {0, 0, 3});
    path.rebuild();
    EXPECT_NEAR(path.vertexPath().length(), 6.0f, 1e-4f);
}

} // namespace
} // namespace tv
