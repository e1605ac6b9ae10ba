/*
 * Builds the drivable car templates in code, one prefab per named kind. buildCarTemplate looks the
 * name up in a table, and the kind's builder models the body into a BodyMesh and returns a
 * CarLayout with the sizes, mass, colliders and roof point. assemble then turns both into a node
 * tree with the renderers, roof lamps, rigid body, wheels, near-miss trigger and effects, and
 * stores references to them in the CarController and CarVisualController. Lengths run along z with
 * the front at +z, widths along x, and y = 0 is the ground. Kinds and paints are also addressed by
 * index, so the order of their tables matters.
 */
#include "driving/CarTemplates.h"

#include "driving/CarController.h"
#include "driving/CarVisualController.h"
#include "platform/core/ObjectStore.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldAnchor.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv {

namespace {

// White vertices leave the colour to the material, which is how one body mesh can take any of the
// paints.
constexpr glm::vec4 kWhitePaint{1.0f};
constexpr glm::vec4 kGlass{0.2f, 0.27f, 0.36f, 1.0f};
constexpr glm::vec4 kTyre{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kHub{0.78f, 0.8f, 0.84f, 1.0f};
constexpr glm::vec4 kTrim{0.2f, 0.21f, 0.24f, 1.0f};
constexpr glm::vec4 kChrome{0.7f, 0.72f, 0.76f, 1.0f};
constexpr glm::vec4 kHeadlight{1.0f, 0.96f, 0.75f, 1.0f};
constexpr glm::vec4 kTaillight{0.9f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec4 kDoorWhite{0.95f, 0.95f, 0.96f, 1.0f};
constexpr glm::vec4 kChecker{0.08f, 0.08f, 0.09f, 1.0f};

// The suspension settles by this much under the car's weight: the spring
// scales with the mass so every car sits at the same height.
constexpr float kSuspensionTravel = 0.3f;
// Each wheel carries a quarter of the weight, so mass cancels out of the sag. For 1200 kg that is
// 2943 N on a spring of 36000, or about 0.082, and 3000 kg gives the same.
constexpr float kSpringPerKg = 30.0f;
// Scales with the mass like the spring, which keeps the damping ratio equal for every kind: about
// 0.68 of critical for a quarter of the car on one spring.
constexpr float kDamperPerKg = 3.75f;
constexpr float kSettle = 9.81f / 4.0f / kSpringPerKg;

glm::mat4 at(const glm::vec3& p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// A side profile: (z, y) points.
using Outline = std::vector<glm::vec2>;

// The z component of the 3D cross product: positive when b turns counter-clockwise from a, zero
// when they are parallel.
float cross2(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Moves every edge of a convex outline outwards by d (inwards when d < 0).
Outline offsetConvex(const Outline& poly, float d) {
    // Shifts each edge along its outward normal, then intersects neighbouring shifted edges to
    // find the new corners. Corner i of the result belongs to corner i of the input. The outline
    // must have no repeated points, because a zero-length edge has no normal.
    const size_t n = poly.size();
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i)
        area += cross2(poly[i], poly[(i + 1) % n]);
    // The sum is twice the signed area, so its sign gives the winding. (e.y, -e.x) points outwards
    // for a counter-clockwise outline, and side flips it for a clockwise one, so both orders of
    // points work.
    const float side = area >= 0.0f ? 1.0f : -1.0f;
    std::vector<glm::vec2> points(n), dirs(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 e = poly[(i + 1) % n] - poly[i];
        const glm::vec2 normal = glm::normalize(glm::vec2(e.y, -e.x)) * side;
        points[i] = poly[i] + normal * d;
        dirs[i] = e;
    }
    Outline out;
    for (size_t i = 0; i < n; ++i) {
        const size_t prev = (i + n - 1) % n;
        const float denom = cross2(dirs[prev], dirs[i]);
        // Edges in a straight line have no single intersection, and dividing by denom would blow
        // up. Their shifted lines coincide, so the shifted corner itself is the answer.
        if (std::abs(denom) < 1e-6f) {
            out.push_back(points[i]);
            continue;
        }
        // Solves points[prev] + dirs[prev] * t for the place where it meets the line of edge i.
        // The directions needn't be unit length, since t is measured in edge lengths.
        const float t = cross2(points[i] - points[prev], dirs[i]) / denom;
        out.push_back(points[prev] + dirs[prev] * t);
    }
    return out;
}

// Keeps the part of the outline where dot(p, normal) >= limit.
Outline clip(const Outline& poly, const glm::vec2& normal, float limit) {
    // Walks the edges once, keeping inside corners and adding a point wherever an edge crosses the
    // limit. The result is empty when nothing lies inside, and it can repeat a point when a corner
    // sits exactly on the limit, so offsetConvex belongs before the clipping, not after it.
    Outline out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2& a = poly[i];
        const glm::vec2& b = poly[(i + 1) % n];
        const float da = glm::dot(a, normal) - limit;
        const float db = glm::dot(b, normal) - limit;
        if (da >= 0.0f)
            out.push_back(a);
        // The two distances have different signs here, so da - db can't be zero. With da = 0.3 and
        // db = -0.1 the crossing lies 0.3 / 0.4 = 0.75 of the way from a to b.
        if ((da >= 0.0f) != (db >= 0.0f))
            out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Cuts the outline to a z and y range with four half-plane clips. clip only knows lower limits, so
// an upper one is written with both sides negated: z <= zMax becomes -z >= -zMax.
Outline within(const Outline& poly, float zMin, float zMax, float yMin, float yMax) {
    Outline out = clip(poly, {1.0f, 0.0f}, zMin);
    out = clip(out, {-1.0f, 0.0f}, -zMax);
    out = clip(out, {0.0f, 1.0f}, yMin);
    return clip(out, {0.0f, -1.0f}, -yMax);
}

// An axis-aligned box given by its centre and full size, not half extents, in the car's space.
struct Box {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

// Swaps the outline's (z, y) into the box's z and y and centres the width on x = 0. The sedan's
// cabin, z -1.45 to 1.0 and y 0 to 0.56 on base 0.88, gives centre (0, 1.16, -0.225) and length
// 2.45. The outline must not be empty, or the starting extremes would come through as the size.
Box boundsOf(const Outline& outline, float baseY, float width) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec2& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {{0.0f, baseY + (lo.y + hi.y) * 0.5f, (lo.x + hi.x) * 0.5f}, {width, hi.y - lo.y, hi.x - lo.x}};
}

// The body's mesh: details in slot 0 with their own colours, the paint in
// paintSlot with white vertices. A split body keeps the paint in a mesh of
// its own, painted whole.
class BodyMesh {
public:
    BodyMesh(int paintSlot, bool split) : paintSlot_(paintSlot), split_(split) {}

    // Sends painted shapes to the right mesh, so the kind builders are written the same way
    // whether or not the body is split. The colour is set on every call because the same builder
    // also takes coloured details.
    MeshBuilder& paint() {
        return split_ ? paint_.color(kWhitePaint) : main_.slot(paintSlot_).color(kWhitePaint);
    }
    MeshBuilder& detail(const glm::vec4& c) { return main_.slot(0).color(c); }
    MeshBuilder& slot(int index, const glm::vec4& c) { return main_.slot(index).color(c); }

    int paintSlot() const { return paintSlot_; }
    bool split() const { return split_; }
    std::shared_ptr<Mesh> mainMesh() const { return main_.buildShared(); }
    std::shared_ptr<Mesh> paintMesh() const { return paint_.buildShared(); }

private:
    MeshBuilder main_;
    MeshBuilder paint_;
    int paintSlot_;
    bool split_;
};

// A cabin: a convex side outline standing on baseY, with windscreens on its
// slopes and side windows between sideFrom and sideTo.
struct Cabin {
    // Points are relative to baseY, not to the ground.
    Outline outline;
    float baseY = 0.0f;
    float width = 1.6f;
    // The ranges of 10 reach far beyond any car here, so by default they cut nothing off.
    float sideFrom = -10.0f;
    float sideTo = 10.0f;
    float screensFrom = -10.0f;
    float screensTo = 10.0f;
    // The z positions of painted posts that divide the side windows.
    std::vector<float> pillars;
};

// Fills the values that every cabin sets. The screen range and the pillars keep their defaults,
// and a kind that needs them changes them before calling addCabin.
Cabin cabin(Outline outline, float baseY, float width, float sideFrom, float sideTo) {
    Cabin c;
    c.outline = std::move(outline);
    c.baseY = baseY;
    c.width = width;
    c.sideFrom = sideFrom;
    c.sideTo = sideTo;
    return c;
}

// Adds the cabin; returns its bounding box (a collider).
Box addCabin(BodyMesh& m, const Cabin& c) {
    // The glass is not cut into the cabin. It is two more solids that run right through it and
    // show only where they stand proud of the paint, so the small offsets below decide what is
    // seen.
    const Box bounds = boundsOf(c.outline, c.baseY, c.width);
    const float bottom = bounds.center.y - bounds.size.y * 0.5f - c.baseY;
    const float top = bottom + bounds.size.y;
    m.paint().transform(at({0.0f, c.baseY, 0.0f})).extrude(c.outline, c.width);
    // The outline grown by 0.025 pokes through the slopes, while the width, reduced by 0.16,
    // leaves 0.08 of paint on each side. Trimming 0.06 at the top and bottom keeps the glass off
    // the roof. For the sedan it runs from y 0.06 to 0.5 above the base.
    const Outline screens =
        within(offsetConvex(c.outline, 0.025f), c.screensFrom, c.screensTo, bottom + 0.06f, top - 0.06f);
    // A narrow range can clip everything away, and fewer than three points can't be extruded.
    if (screens.size() >= 3)
        m.detail(kGlass).transform(at({0.0f, c.baseY, 0.0f})).extrude(screens, c.width - 0.16f);
    // The reverse of the screens: shrunk by 0.09 so that a painted frame is left around it, but
    // 0.03 wider than the cabin, so it shows on the flanks. The pillars are wider still, by 0.05,
    // and so cover the glass.
    const Outline side =
        within(offsetConvex(c.outline, -0.09f), c.sideFrom, c.sideTo, bottom + 0.08f, top - 0.08f);
    if (side.size() >= 3)
        m.detail(kGlass).transform(at({0.0f, c.baseY, 0.0f})).extrude(side, c.width + 0.03f);
    for (float z : c.pillars)
        m.paint()
            .transform(at({0.0f, c.baseY + (bottom + top) * 0.5f, z}))
            .box({c.width + 0.05f, top - bottom - 0.02f, 0.12f});
    return bounds;
}

// Head and tail lights on the front and rear faces, and the bumpers.
void addLightsAndBumpers(BodyMesh& m, float length, float width, float lightY, float lightX, float bumperY) {
    // Expects upright faces at plus and minus half the length. The lights are centred on the face
    // and stand out by 0.03; the bumpers sit 0.04 further in but are 0.18 deep, so they stand out
    // by 0.05.
    const float half = length * 0.5f;
    for (float x : {-lightX, lightX}) {
        m.detail(kHeadlight).transform(at({x, lightY, half})).box({0.36f, 0.13f, 0.06f}, 0.02f);
        m.detail(kTaillight).transform(at({x, lightY, -half})).box({0.34f, 0.12f, 0.06f}, 0.02f);
    }
    m.detail(kTrim).transform(at({0.0f, bumperY, half - 0.04f})).box({width + 0.04f, 0.16f, 0.18f}, 0.04f);
    m.detail(kTrim).transform(at({0.0f, bumperY, -half + 0.04f})).box({width + 0.04f, 0.16f, 0.18f}, 0.04f);
}

// What a kind's builder tells the assembly besides its mesh.
struct CarLayout {
    // The defaults are the sedan's figures. A builder overrides what differs, and saloon leaves
    // the wheels, axles and mass alone.
    float length = 4.5f;
    float width = 1.86f;
    float wheelRadius = 0.36f;
    float wheelWidth = 0.28f;
    float track = 1.56f;
    float frontAxle = 1.4f;
    float rearAxle = -1.4f;
    float mass = 1200.0f;
    // Needs at least one entry: assemble starts the near-miss outline from the first and names it
    // as the body.
    std::vector<Box> colliders;
    // Where the foot of a roof lamp stands.
    glm::vec3 roof{0.0f};
    // Slots of the main mesh other than the details and the paint.
    std::vector<std::pair<int, glm::vec4>> fixedSlots;
};

// A three-box saloon: bonnet, cabin and boot.
CarLayout saloon(BodyMesh& m, float length, float width) {
    CarLayout l;
    l.length = length;
    l.width = width;
    // For the sedan 1.86 - 0.3 gives the default 1.56; the wider taxi gets 1.62.
    l.track = width - 0.3f;
    m.paint().transform(at({0.0f, 0.62f, 0.0f})).box({l.width, 0.56f, l.length}, 0.14f);
    // The body's top is at 0.62 + 0.28 = 0.9, so a base of 0.88 sinks the cabin 0.02 into it and
    // leaves no gap at the seam. The other box-bodied kinds overlap by the same amount.
    Cabin c = cabin({{-1.45f, 0.0f}, {1.0f, 0.0f}, {0.35f, 0.56f}, {-0.95f, 0.56f}}, 0.88f, width - 0.24f,
                    -1.3f, 0.85f);
    c.pillars = {-0.3f};
    // addCabin both draws the cabin and returns its collider, so this line also adds geometry. The
    // pillars have to be set before it.
    l.colliders = {{{0.0f, 0.62f, 0.0f}, {l.width, 0.56f, l.length}}, addCabin(m, c)};
    m.detail(kTrim).transform(at({0.0f, 0.68f, l.length * 0.5f})).box({0.8f, 0.12f, 0.05f});
    addLightsAndBumpers(m, l.length, l.width, 0.74f, 0.62f, 0.42f);
    l.roof = {0.0f, 0.88f + 0.56f, -0.3f};
    return l;
}

CarLayout sedan(BodyMesh& m) {
    return saloon(m, 4.5f, 1.86f);
}

CarLayout hatchback(BodyMesh& m) {
    CarLayout l;
    l.length = 3.9f;
    l.width = 1.76f;
    l.wheelRadius = 0.34f;
    l.track = 1.5f;
    l.frontAxle = 1.22f;
    l.rearAxle = -1.22f;
    l.mass = 1000.0f;
    m.paint().transform(at({0.0f, 0.6f, 0.0f})).box({l.width, 0.52f, l.length}, 0.16f);
    // The rear edge moves only 0.08 over the full height, which makes an almost upright tailgate,
    // against 0.5 on the saloon.
    Cabin c = cabin({{-1.9f, 0.0f}, {0.85f, 0.0f}, {0.2f, 0.6f}, {-1.82f, 0.6f}}, 0.84f, 1.56f, -1.7f, 0.7f);
    c.pillars = {-0.55f};
    l.colliders = {{{0.0f, 0.6f, 0.0f}, {l.width, 0.52f, l.length}}, addCabin(m, c)};
    // Roof spoiler over the tailgate.
    m.paint().transform(at({0.0f, 1.45f, -1.74f})).box({1.5f, 0.05f, 0.28f}, 0.02f);
    addLightsAndBumpers(m, l.length, l.width, 0.72f, 0.56f, 0.4f);
    l.roof = {0.0f, 0.84f + 0.6f, -0.55f};
    return l;
}

CarLayout pickup(BodyMesh& m) {
    CarLayout l;
    l.length = 5.3f;
    l.width = 2.0f;
    l.wheelRadius = 0.44f;
    l.wheelWidth = 0.34f;
    l.track = 1.68f;
    l.frontAxle = 1.65f;
    l.rearAxle = -1.55f;
    l.mass = 1800.0f;
    m.paint().transform(at({0.0f, 0.86f, 0.0f})).box({l.width, 0.64f, l.length}, 0.12f);
    Cabin c =
        cabin({{-0.55f, 0.0f}, {1.15f, 0.0f}, {0.7f, 0.74f}, {-0.5f, 0.74f}}, 1.16f, 1.84f, -0.4f, 0.85f);
    // Only the body and the cabin become colliders; the bed's walls drawn below are visual.
    l.colliders = {{{0.0f, 0.86f, 0.0f}, {l.width, 0.64f, l.length}}, addCabin(m, c)};
    // The open bed: side walls, tailgate and a dark floor.
    for (float x : {-0.94f, 0.94f})
        m.paint().transform(at({x, 1.34f, -1.6f})).box({0.12f, 0.34f, 2.05f}, 0.03f);
    m.paint().transform(at({0.0f, 1.34f, -2.6f})).box({l.width, 0.34f, 0.12f}, 0.03f);
    // The floor's underside is at 1.18, exactly the top of the body box, so it covers the paint
    // between the walls.
    m.detail(kTrim).transform(at({0.0f, 1.19f, -1.58f})).box({1.76f, 0.02f, 2.0f});
    m.detail(kChrome).transform(at({0.0f, 0.95f, l.length * 0.5f})).box({1.1f, 0.3f, 0.05f}, 0.02f);
    addLightsAndBumpers(m, l.length, l.width, 1.0f, 0.72f, 0.58f);
    l.roof = {0.0f, 1.16f + 0.74f, 0.1f};
    return l;
}

CarLayout suv(BodyMesh& m) {
    CarLayout l;
    l.length = 4.8f;
    l.width = 1.98f;
    l.wheelRadius = 0.43f;
    l.wheelWidth = 0.32f;
    l.track = 1.7f;
    l.frontAxle = 1.5f;
    l.rearAxle = -1.5f;
    l.mass = 1700.0f;
    m.paint().transform(at({0.0f, 0.82f, 0.0f})).box({l.width, 0.7f, l.length}, 0.16f);
    Cabin c = cabin({{-2.32f, 0.0f}, {1.05f, 0.0f}, {0.5f, 0.7f}, {-2.25f, 0.7f}}, 1.15f, 1.84f, -2.1f, 0.9f);
    // Two posts split the long side glass into three windows.
    c.pillars = {-0.45f, -1.35f};
    l.colliders = {{{0.0f, 0.82f, 0.0f}, {l.width, 0.7f, l.length}}, addCabin(m, c)};
    for (float x : {-0.75f, 0.75f})
        m.detail(kTrim).transform(at({x, 1.89f, -0.9f})).box({0.06f, 0.07f, 2.3f});
    // Spare wheel on the tailgate.
    m.detail(kTyre)
        .transform(glm::rotate(at({0.0f, 1.05f, -l.length * 0.5f - 0.11f}), glm::radians(90.0f), {0, 1, 0}))
        .cylinder(0.36f, 0.22f, 14, 0.05f);
    addLightsAndBumpers(m, l.length, l.width, 0.98f, 0.7f, 0.55f);
    l.roof = {0.0f, 1.15f + 0.7f, -0.6f};
    return l;
}

CarLayout sports(BodyMesh& m) {
    CarLayout l;
    l.length = 4.4f;
    l.width = 1.96f;
    l.wheelWidth = 0.32f;
    l.track = 1.66f;
    l.frontAxle = 1.38f;
    l.rearAxle = -1.32f;
    l.mass = 1100.0f;
    // A low wedge.
    const Outline wedge = {{-2.2f, 0.26f}, {2.2f, 0.26f},  {2.22f, 0.44f},
                           {1.3f, 0.64f},  {-1.9f, 0.76f}, {-2.2f, 0.7f}};
    // The wedge's heights are measured from the ground already, so it needs no transform, and
    // boundsOf below gets a base of 0.
    m.paint().extrude(wedge, l.width);
    Cabin c =
        cabin({{-1.65f, 0.0f}, {0.75f, 0.0f}, {0.05f, 0.4f}, {-0.85f, 0.4f}}, 0.66f, 1.5f, -1.35f, 0.5f);
    l.colliders = {boundsOf(wedge, 0.0f, l.width), addCabin(m, c)};
    // Rear wing on two posts, side intakes.
    m.paint().transform(at({0.0f, 1.06f, -1.95f})).box({1.8f, 0.05f, 0.36f}, 0.02f);
    for (float x : {-0.6f, 0.6f})
        m.detail(kTrim).transform(at({x, 0.92f, -1.95f})).box({0.06f, 0.26f, 0.1f});
    // One box through the whole car gives both intakes: it is 0.02 wider than the body, so 0.01
    // shows on each flank. The police doors and the truck's stripe use the same trick.
    m.detail(kTrim).transform(at({0.0f, 0.5f, -0.35f})).box({l.width + 0.02f, 0.14f, 0.6f}, 0.03f);
    // The sloping nose has no upright face for addLightsAndBumpers, so this kind places its own
    // lights and bumpers.
    for (float x : {-0.68f, 0.68f}) {
        m.detail(kHeadlight).transform(at({x, 0.48f, 2.12f})).box({0.42f, 0.08f, 0.16f}, 0.02f);
        m.detail(kTaillight).transform(at({x, 0.6f, -2.2f})).box({0.46f, 0.08f, 0.06f}, 0.02f);
    }
    m.detail(kTrim).transform(at({0.0f, 0.32f, 2.16f})).box({l.width, 0.1f, 0.14f}, 0.03f);
    m.detail(kTrim).transform(at({0.0f, 0.34f, -2.16f})).box({l.width, 0.14f, 0.14f}, 0.03f);
    l.roof = {0.0f, 0.66f + 0.4f, -0.4f};
    return l;
}

CarLayout van(BodyMesh& m) {
    CarLayout l;
    l.length = 5.0f;
    l.width = 2.0f;
    l.wheelRadius = 0.38f;
    l.wheelWidth = 0.3f;
    l.track = 1.74f;
    l.frontAxle = 1.7f;
    l.rearAxle = -1.65f;
    l.mass = 2000.0f;
    m.paint().transform(at({0.0f, 0.62f, 0.0f})).box({l.width, 0.56f, l.length}, 0.12f);
    Cabin c =
        cabin({{-2.48f, 0.0f}, {1.6f, 0.0f}, {1.05f, 1.24f}, {-2.42f, 1.24f}}, 0.88f, 1.96f, 0.25f, 1.3f);
    // Cuts the glass off everywhere behind z = 0.5, leaving only the windscreen; the rear would
    // otherwise get a full-width pane as well.
    c.screensFrom = 0.5f;
    l.colliders = {{{0.0f, 0.62f, 0.0f}, {l.width, 0.56f, l.length}}, addCabin(m, c)};
    // Sliding-door seam and the two rear windows.
    m.detail(kTrim).transform(at({0.0f, 1.4f, -0.35f})).box({2.0f, 0.95f, 0.03f});
    for (float x : {-0.46f, 0.46f})
        m.detail(kGlass).transform(at({x, 1.62f, -2.5f})).box({0.72f, 0.5f, 0.04f});
    addLightsAndBumpers(m, l.length, l.width, 0.76f, 0.68f, 0.42f);
    l.roof = {0.0f, 0.88f + 1.24f, 0.4f};
    return l;
}

CarLayout taxi(BodyMesh& m) {
    CarLayout l = saloon(m, 4.7f, 1.92f);
    // A checker band along both flanks.
    const float x = l.width * 0.5f + 0.006f;
    // Twenty columns at a pitch equal to the square's length, from z = -1.52 to 1.52.
    for (int i = 0; i < 20; ++i)
        for (int row = 0; row < 2; ++row) {
            // Draws only the dark squares and lets the paint show as the light ones. Column 0 gets
            // its lower square, column 1 its upper one, and so on.
            if ((i + row) % 2 != 0)
                continue;
            const float z = -1.52f + 0.16f * static_cast<float>(i);
            const float y = 0.74f + 0.12f * static_cast<float>(row);
            for (float side : {-x, x})
                m.detail(kChecker).transform(at({side, y, z})).box({0.012f, 0.12f, 0.16f});
        }
    return l;
}

CarLayout police(BodyMesh& m) {
    CarLayout l;
    l.length = 4.7f;
    l.width = 1.9f;
    l.wheelRadius = 0.37f;
    l.track = 1.6f;
    l.frontAxle = 1.48f;
    l.rearAxle = -1.42f;
    l.mass = 1400.0f;
    m.paint().transform(at({0.0f, 0.64f, 0.0f})).box({l.width, 0.58f, l.length}, 0.12f);
    Cabin c =
        cabin({{-1.5f, 0.0f}, {1.05f, 0.0f}, {0.4f, 0.58f}, {-1.0f, 0.58f}}, 0.91f, 1.66f, -1.35f, 0.9f);
    c.pillars = {-0.3f};
    l.colliders = {{{0.0f, 0.64f, 0.0f}, {l.width, 0.58f, l.length}}, addCabin(m, c)};
    // White doors and a push bar.
    m.detail(kDoorWhite).transform(at({0.0f, 0.66f, -0.25f})).box({l.width + 0.02f, 0.44f, 2.1f});
    // Holds the push bar 0.14 ahead of the front face, at z = 2.49.
    const float front = l.length * 0.5f + 0.14f;
    for (float x : {-0.45f, 0.45f})
        m.detail(kTrim).transform(at({x, 0.6f, front})).box({0.08f, 0.5f, 0.08f});
    m.detail(kTrim).transform(at({0.0f, 0.76f, front})).box({1.1f, 0.08f, 0.08f});
    addLightsAndBumpers(m, l.length, l.width, 0.76f, 0.64f, 0.44f);
    l.roof = {0.0f, 0.91f + 0.58f, -0.3f};
    return l;
}

CarLayout truck(BodyMesh& m) {
    CarLayout l;
    l.length = 6.1f;
    l.width = 2.3f;
    l.wheelRadius = 0.5f;
    l.wheelWidth = 0.4f;
    l.track = 1.9f;
    l.frontAxle = 2.15f;
    l.rearAxle = -1.9f;
    l.mass = 3000.0f;
    // The cargo box keeps its own off-white in slot 1 whatever the paint, which is why the truck's
    // paint slot is 2.
    l.fixedSlots = {{1, {0.93f, 0.93f, 0.9f, 1.0f}}};
    m.detail(kTrim).transform(at({0.0f, 0.72f, 0.0f})).box({1.9f, 0.3f, 6.0f});
    m.paint().transform(at({0.0f, 1.25f, 2.3f})).box({l.width, 0.9f, 1.5f}, 0.1f);
    Cabin c = cabin({{1.58f, 0.0f}, {3.02f, 0.0f}, {2.9f, 0.95f}, {1.58f, 0.95f}}, 1.68f, 2.2f, 1.9f, 2.8f);
    // Removes the glass from the cab's upright back wall at z = 1.58, which faces the cargo box.
    c.screensFrom = 2.0f;
    const Box cab = addCabin(m, c);
    // The same box serves as the visible cargo and as its collider, so the two can't drift apart.
    const Box cargo{{0.0f, 2.0f, -0.9f}, {l.width, 2.1f, 4.3f}};
    m.slot(1, glm::vec4(1.0f)).transform(at(cargo.center)).box(cargo.size, 0.05f);
    m.paint().transform(at({0.0f, 1.3f, -0.9f})).box({l.width + 0.02f, 0.18f, 4.0f});
    m.detail(kChrome).transform(at({0.0f, 1.2f, 3.05f})).box({1.5f, 0.4f, 0.05f}, 0.02f);
    addLightsAndBumpers(m, l.length, l.width, 0.98f, 0.92f, 0.62f);
    // Repeats the painted lower cab drawn above; a change to one has to be made to the other.
    const Box lower{{0.0f, 1.25f, 2.3f}, {l.width, 0.9f, 1.5f}};
    l.colliders = {lower, cab, cargo};
    l.roof = {0.0f, 1.68f + 0.95f, 2.3f};
    return l;
}

using KindBuilder = CarLayout (*)(BodyMesh&);

// One row of the table. paintSlot must match the slots that the builder uses, with any fixed slots
// below it, and has no effect when splitPaint is true.
struct Kind {
    const char* name;
    KindBuilder build;
    int paintSlot;
    bool splitPaint;
};

// carKinds hands out the names in this order, and carKindDefaultColor is indexed by it. A new kind
// needs a colour at the same position there.
constexpr Kind kKinds[] = {
    {"sedan", sedan, 1, false}, {"hatchback", hatchback, 1, false}, {"pickup", pickup, 1, false},
    {"suv", suv, 1, false},     {"sports", sports, 1, false},       {"van", van, 1, true},
    {"taxi", taxi, 1, false},   {"police", police, 1, false},       {"truck", truck, 2, false},
};

// The cylinder's axis is the car's x, so wheels need no rotation. The hub is 0.02 wider than the
// tyre and shows 0.01 on both faces.
std::shared_ptr<Mesh> wheelMesh(float radius, float width) {
    MeshBuilder b;
    b.color(kTyre).cylinder(radius, width, 16, 0.06f);
    b.color(kHub).cylinder(radius * 0.5f, width + 0.02f, 10);
    return b.buildShared();
}

// Like the other lamps, modelled upwards from its foot at y = 0, so that the roof point can be
// used as its position unchanged. The dark band is deeper than the sign and shows on its front and
// back.
std::shared_ptr<Mesh> taxiSignMesh() {
    MeshBuilder b;
    b.color(glm::vec4(1.0f, 0.86f, 0.15f, 1.0f))
        .transform(at({0.0f, 0.15f, 0.0f}))
        .box({0.72f, 0.22f, 0.3f}, 0.04f);
    b.color(kChecker).transform(at({0.0f, 0.15f, 0.0f})).box({0.5f, 0.08f, 0.32f});
    b.color(kTrim).transform(at({0.0f, 0.02f, 0.0f})).box({0.5f, 0.05f, 0.2f});
    return b.buildShared();
}

std::shared_ptr<Mesh> policeBarMesh() {
    MeshBuilder b;
    b.color(kTrim).transform(at({0.0f, 0.04f, 0.0f})).box({1.3f, 0.08f, 0.3f}, 0.02f);
    b.color(glm::vec4(0.95f, 0.1f, 0.12f, 1.0f))
        .transform(at({-0.34f, 0.15f, 0.0f}))
        .box({0.56f, 0.14f, 0.26f}, 0.04f);
    b.color(glm::vec4(0.1f, 0.35f, 1.0f, 1.0f))
        .transform(at({0.34f, 0.15f, 0.0f}))
        .box({0.56f, 0.14f, 0.26f}, 0.04f);
    b.color(kDoorWhite).transform(at({0.0f, 0.14f, 0.0f})).box({0.1f, 0.12f, 0.24f});
    return b.buildShared();
}

// The lathe profile lists radius and height, and it starts and ends at radius 0, which closes the
// dome.
std::shared_ptr<Mesh> beaconMesh() {
    MeshBuilder b;
    b.color(kTrim).transform(at({0.0f, 0.03f, 0.0f})).box({0.34f, 0.06f, 0.34f}, 0.02f);
    b.color(glm::vec4(1.0f, 0.55f, 0.1f, 1.0f))
        .transform(at({0.0f, 0.06f, 0.0f}))
        .lathe({{0.0f, 0.0f}, {0.14f, 0.0f}, {0.14f, 0.12f}, {0.1f, 0.22f}, {0.0f, 0.25f}}, 12);
    return b.buildShared();
}

// Creates an object under parent in the prefab; position is relative to that parent, not to the
// car.
Object& child(Prefab& prefab, Object& parent, const std::string& name, const glm::vec3& position = {}) {
    Object& o = *prefab.createObject(name, &parent.node());
    o.node().setLocalPosition(position);
    return o;
}

void addRenderer(Object& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// Puffs grow from 0.45 to 1.7 while their alpha falls to 0, so they thin out instead of vanishing.
// At 40 a second for 1.1 seconds, about 44 are alive at a time. The emitter is returned so that
// the car can keep hold of it.
ParticleSystem& addSmoke(Object& o) {
    auto& smoke = *o.addComponent<ParticleSystem>();
    smoke.rate = 40.0f;
    smoke.lifetime = 1.1f;
    smoke.startSize = 0.45f;
    smoke.endSize = 1.7f;
    smoke.startColor = {0.93f, 0.93f, 0.95f, 0.7f};
    smoke.endColor = {0.85f, 0.85f, 0.88f, 0.0f};
    smoke.velocity = {0.0f, 0.9f, 0.0f};
    smoke.velocitySpread = 0.8f;
    smoke.positionSpread = 0.2f;
    smoke.drag = 0.8f;
    return smoke;
}

// With playOnEnable set, activating the object is enough to start it. An average spark rises for 4
// / 6 = 0.67 seconds, to about 1.3 up, and is falling again when it fades out.
void addSparkle(Object& o) {
    auto& sparkle = *o.addComponent<ParticleSystem>();
    sparkle.rate = 60.0f;
    sparkle.lifetime = 0.9f;
    sparkle.startSize = 0.35f;
    sparkle.endSize = 0.05f;
    sparkle.startColor = {1.0f, 0.88f, 0.3f, 1.0f};
    sparkle.endColor = {1.0f, 1.0f, 0.8f, 0.0f};
    sparkle.velocity = {0.0f, 4.0f, 0.0f};
    sparkle.velocitySpread = 2.5f;
    sparkle.positionSpread = 1.2f;
    sparkle.gravity = {0.0f, -6.0f, 0.0f};
    sparkle.playOnEnable = true;
}

std::unique_ptr<Prefab> assemble(const Kind& kind, int defaultColorIndex,
                                 const std::vector<std::shared_ptr<Material>>& paints) {
    BodyMesh mesh(kind.paintSlot, kind.splitPaint);
    // Must run before the meshes are taken from mesh, since the builder is what fills them.
    const CarLayout l = kind.build(mesh);
    std::string rootName = kind.name;
    // toupper is undefined for negative values, hence the cast through unsigned char.
    rootName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rootName[0])));
    auto prefab = std::make_unique<Prefab>(rootName);
    Prefab& p = *prefab;
    Object& root = p.root();
    auto& car = *root.addComponent<CarController>();

    // The bare body: paint, details, wheels and lamps.
    Object& body = child(p, root, "Body");
    auto& visual = *body.addComponent<CarVisualController>();
    visual.SkinMaterials = paints;
    // An index out of range goes to the nearest paint: with 12 paints, 15 becomes 11 and -1
    // becomes 0. The list must not be empty, or the upper bound would fall below the lower one.
    visual.DefaultColorIndex = std::clamp(defaultColorIndex, 0, static_cast<int>(paints.size()) - 1);
    // Plain white, so that the colours stored in the vertices appear as they are. The wheels and
    // lamps share this material.
    const auto details = Material::make(glm::vec4(1.0f), "CarDetails");
    auto& bodyRenderer = *body.addComponent<MeshRenderer>(mesh.mainMesh(), details);
    bodyRenderer.castsContactShadow = true;
    // A split body paints a child renderer with a single material, so the index is 0. Otherwise
    // paint is one slot of the main mesh, and the default list holds an entry for every slot up to
    // it: for the truck, details, the fixed off-white, and details again at the paint slot.
    if (mesh.split()) {
        Object& paint = child(p, body, "Paint");
        auto* paintRenderer = paint.addComponent<MeshRenderer>(mesh.paintMesh(), paints[0]);
        visual.SkinMeshes = {paintRenderer};
        visual.CustomMaterialIndex = 0;
    } else {
        visual.DefaultMaterials.assign(static_cast<size_t>(kind.paintSlot) + 1, details);
        for (const auto& [slot, colour] : l.fixedSlots)
            visual.DefaultMaterials[static_cast<size_t>(slot)] = Material::make(colour, "CarFixedPaint");
        visual.SkinMeshes = {&bodyRenderer};
        visual.CustomMaterialIndex = kind.paintSlot;
    }
    // Comes after both branches, when the renderers, the paints and the slot index are filled in.
    visual.SetupSkin(visual.DefaultColorIndex);

    Object& lamps = child(p, body, "Lamps", l.roof);
    // An empty object holds index 0, so the choice of no lamp is an ordinary entry. Every kind
    // carries all the lamps: 1 is the taxi sign, 2 the police bar and 3 the beacon, and these
    // three start inactive.
    visual.Lamps.emplace_back(&child(p, lamps, "NoLamp"));
    const std::pair<const char*, std::shared_ptr<Mesh>> lampMeshes[] = {
        {"TaxiSign", taxiSignMesh()}, {"PoliceLightBar", policeBarMesh()}, {"Beacon", beaconMesh()}};
    for (const auto& [name, lampMesh] : lampMeshes) {
        Object& lamp = child(p, lamps, name);
        addRenderer(lamp, lampMesh, details);
        lamp.setActive(false);
        visual.Lamps.emplace_back(&lamp);
    }

    // Physics: the body with its compound collider and four ray-cast wheels.
    auto& rb = *root.addComponent<RigidBody>();
    rb.setMass(l.mass);
    rb.setDrag(car.RestDrag);
    car.MyBody = &rb;
    // The first box is named as the body and the rest are numbered from 1, so the truck's cargo
    // becomes CabinCollider2.
    for (size_t i = 0; i < l.colliders.size(); ++i) {
        Object& o = child(p, root, i == 0 ? "BodyCollider" : "CabinCollider" + std::to_string(i),
                          l.colliders[i].center);
        o.addComponent<BoxCollider>()->setSize(l.colliders[i].size);
    }
    const auto wheel = wheelMesh(l.wheelRadius, l.wheelWidth);
    const char* wheelNames[] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        // Even indices are on the -x side and the first two are at the front, which matches the
        // order of wheelNames.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * l.track;
        const float z = i < 2 ? l.frontAxle : l.rearAxle;
        // The visible wheel hangs under Body and the collider under the root. Both lists are
        // filled in the same pass, so entry i of each is the same wheel.
        Object& shown = child(p, body, std::string("Wheel") + wheelNames[i], {x, l.wheelRadius, z});
        addRenderer(shown, wheel, details);
        car.wheelsNodes.emplace_back(&shown);
        // The mount is above the wheel's centre by the length of the settled suspension. For the
        // sedan that is 0.36 + 0.3 - 0.082 = 0.578, so at rest the wheel drops back to its drawn
        // height of 0.36 and touches y = 0.
        Object& physical = child(p, root, std::string("WheelCollider") + wheelNames[i],
                                 {x, l.wheelRadius + kSuspensionTravel - kSettle, z});
        auto& w = *physical.addComponent<WheelCollider>();
        w.setRadius(l.wheelRadius);
        w.setSuspensionDistance(kSuspensionTravel);
        w.setSuspensionSpring(kSpringPerKg * l.mass);
        w.setSuspensionDamper(kDamperPerKg * l.mass);
        car.wheelColliders.emplace_back(&w);
    }

    // The near-miss zone: the car's outline grown on every side.
    Bounds outline{l.colliders[0].center - l.colliders[0].size * 0.5f,
                   l.colliders[0].center + l.colliders[0].size * 0.5f};
    // Widens the first box until it holds them all. Starting from a real collider avoids counting
    // the origin or an empty box in.
    for (const Box& b : l.colliders) {
        outline.min = glm::min(outline.min, b.center - b.size * 0.5f);
        outline.max = glm::max(outline.max, b.center + b.size * 0.5f);
    }
    Object& zone = child(p, root, "NearMissTrigger", outline.center());
    auto& trigger = *zone.addComponent<BoxCollider>();
    // The margin is split between opposite sides: 0.35 around the car and 0.15 above and below.
    // The sedan's 1.86 x 1.1 x 4.5 becomes 2.56 x 1.4 x 5.2.
    trigger.setSize(outline.size() + glm::vec3(0.7f, 0.3f, 0.7f));
    trigger.setTrigger(true);
    car.TriggerCollider = &trigger;

    // Skid marks and smoke at the rear wheels.
    for (int i = 0; i < 2; ++i) {
        const float x = (i == 0 ? -0.5f : 0.5f) * l.track;
        // Lies on the ground at the rear axle and is as wide as the tyre. It starts switched off,
        // so a new car leaves no marks.
        Object& mark = child(p, root, "SkidTrail" + std::to_string(i), {x, 0.0f, l.rearAxle});
        auto& trail = *mark.addComponent<TrailRenderer>();
        trail.width = l.wheelWidth;
        trail.setEmitting(false);
        car.Trails.emplace_back(&trail);
        Object& smoke = child(p, root, "TyreSmoke" + std::to_string(i), {x, 0.15f, l.rearAxle - 0.1f});
        car.WheelParticles.emplace_back(&addSmoke(smoke));
    }

    Object& parking = child(p, root, "ParkingEffect");
    addSparkle(parking);
    parking.setActive(false);
    car.ParkingEffect = &parking;

    // The praise popup: a label that floats over the spot of the close pass.
    Object& popup = child(p, root, "WowEffectObject");
    popup.addComponent<UiRect>()->sizeDelta = {420.0f, 110.0f};
    WorldAnchor& anchor = *popup.addComponent<WorldAnchor>();
    anchor.worldOffset = {0.0f, 2.0f, 0.0f};
    anchor.keepOnScreen = true;
    popup.addComponent<UiGroup>();
    popup.addComponent<Animation>()->addClip(AnimationClip::popIn(0.3f, "WowPop"));
    // A dark outline: the text again, a few pixels out in eight directions.
    for (int i = 0; i < 8; ++i) {
        // The copies sit on a circle of radius 5: the first at (5, 0), the second at about (3.5,
        // 3.5), the third at (0, 5).
        const float turn = glm::radians(45.0f * static_cast<float>(i));
        Object& edge = child(p, popup, "EffectTxtOutline" + std::to_string(i));
        edge.addComponent<UiRect>()->stretch({0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec2(0.0f), glm::vec2(0.0f));
        // Shifts the copy as a whole; the stretch before it gives it the popup's full size.
        edge.getComponent<UiRect>()->anchoredPosition = 5.0f * glm::vec2(std::cos(turn), std::sin(turn));
        auto& shade = *edge.addComponent<Label>();
        shade.fontSize = 64.0f;
        shade.color = {0.24f, 0.12f, 0.02f, 1.0f};
    }
    Object& text = child(p, popup, "EffectTxt");
    text.addComponent<UiRect>()->stretch();
    auto& label = *text.addComponent<Label>();
    label.fontSize = 64.0f;
    label.color = {1.0f, 0.86f, 0.2f, 1.0f};
    popup.setActive(false);
    car.WowEffectObject = &popup;
    car.WowEffects = {"Wow!", "Close one!", "Nice drift!", "So close!", "Smooth!", "Perfect line!"};
    car.carVisualController = &visual;
    return prefab;
}

// Exact, case-sensitive match on the lower-case names; null when there is none. The pointer goes
// into the constant table, so it stays valid.
const Kind* findKind(const std::string& name) {
    for (const Kind& k : kKinds)
        if (name == k.name)
            return &k;
    return nullptr;
}

} // namespace

// Makes one material per colour, in the order that colour indices refer to.
std::vector<std::shared_ptr<Material>> makeCarPaints() {
    static constexpr glm::vec4 kColours[kCarColorCount] = {
        {0.92f, 0.22f, 0.22f, 1.0f}, {1.0f, 0.55f, 0.15f, 1.0f},  {1.0f, 0.82f, 0.12f, 1.0f},
        {0.6f, 0.88f, 0.2f, 1.0f},   {0.18f, 0.7f, 0.35f, 1.0f},  {0.1f, 0.7f, 0.7f, 1.0f},
        {0.35f, 0.7f, 0.98f, 1.0f},  {0.2f, 0.35f, 0.9f, 1.0f},   {0.6f, 0.3f, 0.9f, 1.0f},
        {0.98f, 0.5f, 0.75f, 1.0f},  {0.95f, 0.95f, 0.96f, 1.0f}, {0.2f, 0.21f, 0.24f, 1.0f},
    };
    std::vector<std::shared_ptr<Material>> paints;
    for (int i = 0; i < kCarColorCount; ++i)
        paints.push_back(Material::make(kColours[i], "CarPaint" + std::to_string(i)));
    return paints;
}

const std::vector<std::string>& carKinds() {
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> out;
        for (const Kind& k : kKinds)
            out.emplace_back(k.name);
        return out;
    }();
    return kinds;
}

std::unique_ptr<Prefab> buildCarTemplate(const std::string& kind, int defaultColorIndex,
                                         const std::vector<std::shared_ptr<Material>>& paints) {
    const Kind* k = findKind(kind);
    // Returns null for an unknown kind or an empty paint list. assemble relies on this check,
    // because it reads paints[0] and clamps against the list's size.
    if (!k || paints.empty())
        return nullptr;
    return assemble(*k, defaultColorIndex, paints);
}

int carKindDefaultColor(size_t kindIndex) {
    // Indices into makeCarPaints, in the order of kKinds: the taxi, at position 6, gets colour 2,
    // the yellow. The assertion below catches a missing entry but not a wrong order.
    static constexpr int kOwnColours[] = {0, 6, 1, 4, 8, 10, 2, 11, 5};
    static_assert(std::size(kOwnColours) == std::size(kKinds));
    // An index past the last kind falls back to the first colour.
    return kindIndex < std::size(kOwnColours) ? kOwnColours[kindIndex] : 0;
}

} // namespace tv
