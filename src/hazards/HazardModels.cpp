/*
 * Builds the hazards' meshes from boxes, cylinders, lathes and extrusions, and makes the two kinds
 * of material for them. Each mesh function fills a local MeshBuilder with coloured, placed parts
 * and returns what buildShared gives. Colours are baked in as parts are added; the lamps, the glow
 * and the traffic marker are plain white, so that a material can tint them. Details laid over a
 * larger part usually stand slightly proud of it, which keeps their faces from coinciding.
 */
#include "hazards/HazardModels.h"

#include "platform/render/Material.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace tv::hazard_look {

namespace {

constexpr glm::vec4 kConeOrange{1.0f, 0.42f, 0.08f, 1.0f};
constexpr glm::vec4 kWhite{0.96f, 0.96f, 0.95f, 1.0f};
constexpr glm::vec4 kRed{0.86f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec4 kBlack{0.1f, 0.1f, 0.11f, 1.0f};
constexpr glm::vec4 kDarkGrey{0.22f, 0.23f, 0.25f, 1.0f};
constexpr glm::vec4 kSteel{0.62f, 0.64f, 0.68f, 1.0f};
constexpr glm::vec4 kConcrete{0.66f, 0.65f, 0.62f, 1.0f};
constexpr glm::vec4 kYellow{0.98f, 0.8f, 0.12f, 1.0f};
constexpr glm::vec4 kGlass{0.2f, 0.27f, 0.36f, 1.0f};
constexpr glm::vec4 kSleeper{0.36f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 kBallast{0.45f, 0.42f, 0.39f, 1.0f};
constexpr glm::vec4 kPlank{0.72f, 0.7f, 0.66f, 1.0f};

glm::mat4 at(float x, float y, float z) {
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}

// The rotation goes to the right of m, so a part turns about its own centre first and is then
// moved into place.
glm::mat4 turned(const glm::mat4& m, float degrees, const glm::vec3& axis) {
    return glm::rotate(m, glm::radians(degrees), axis);
}

// Wheels along one side of a train car.
void trainWheels(MeshBuilder& b, float length, int perSide) {
    // Dividing by one more than the count leaves equal margins at both ends: three wheels on the
    // 6.4 engine sit at 1.6, 3.2 and 4.8. The centre height equals the radius, 0.45, so the wheels
    // touch y = 0.
    const float step = length / static_cast<float>(perSide + 1);
    for (int i = 1; i <= perSide; ++i)
        for (float x : {-1.05f, 1.05f})
            b.color(kBlack).transform(at(x, 0.45f, step * static_cast<float>(i))).cylinder(0.45f, 0.22f, 12);
}

} // namespace

// Cones are drawn larger than life, so that they read from the camera's height.
constexpr float kConeScale = 1.35f;

std::shared_ptr<Mesh> cone() {
    MeshBuilder b;
    // The scale stands to the left of at(), so offsets grow with the parts and the stack stays
    // joined.
    const glm::mat4 size = glm::scale(glm::mat4(1.0f), glm::vec3(kConeScale));
    b.color(kBlack).transform(size * at(0.0f, 0.02f, 0.0f)).box({0.42f, 0.04f, 0.42f}, 0.01f);
    b.color(kConeOrange)
        .transform(size * at(0.0f, 0.04f, 0.0f))
        .lathe({{0.17f, 0.0f}, {0.035f, 0.71f}, {0.0f, 0.72f}}, 14);
    // The band follows the cone's slope a few millimetres outside it: at its lower edge the orange
    // radius is about 0.113 against the band's 0.115.
    b.color(kWhite).transform(size * at(0.0f, 0.34f, 0.0f)).lathe({{0.115f, 0.0f}, {0.092f, 0.13f}}, 14);
    return b.buildShared();
}

// Nine points: the eight corners of the base slab and one apex. They share kConeScale with cone(),
// so a change of scale moves drawing and collision together.
std::vector<glm::vec3> coneHull() {
    std::vector<glm::vec3> hull;
    for (float y : {0.0f, 0.05f})
        for (float x : {-0.21f, 0.21f})
            for (float z : {-0.21f, 0.21f})
                hull.push_back(glm::vec3(x, y, z) * kConeScale);
    hull.push_back(glm::vec3(0.0f, 0.75f, 0.0f) * kConeScale);
    return hull;
}

std::shared_ptr<Mesh> barricade(float width) {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (width / 2 - 0.15f);
        for (float lean : {-14.0f, 14.0f})
            b.color(kDarkGrey)
                .transform(turned(at(x, 0.5f, 0.0f), lean, {1, 0, 0}))
                .box({0.08f, 1.0f, 0.08f});
        b.color(kDarkGrey).transform(at(x, 0.03f, 0.0f)).box({0.12f, 0.06f, 0.55f});
    }
    // The count is truncated and the stripes stretched to fill the board exactly: a width of 2
    // gives 6 stripes of about 0.333. A board narrower than 0.6 still gets two, one of each
    // colour.
    const int stripes = std::max(2, static_cast<int>(width / 0.3f));
    const float stripe = width / static_cast<float>(stripes);
    for (float y : {0.45f, 0.85f})
        for (int i = 0; i < stripes; ++i)
            b.color(i % 2 == 0 ? kRed : kWhite)
                .transform(at(-width / 2 + stripe * (static_cast<float>(i) + 0.5f), y, 0.05f))
                .box({stripe, 0.22f, 0.05f});
    return b.buildShared();
}

std::shared_ptr<Mesh> barrierPost() {
    MeshBuilder b;
    b.color(kConcrete).transform(at(0.0f, 0.05f, 0.0f)).box({0.6f, 0.1f, 0.6f}, 0.02f);
    // Four bands of 0.225 fill the post from the footing's top at 0.1 up to 1.0; the hinge box
    // starts at 0.9 and overlaps the last one.
    for (int i = 0; i < 4; ++i)
        b.color(i % 2 == 0 ? kYellow : kBlack)
            .transform(at(0.0f, 0.1f + 0.225f * (static_cast<float>(i) + 0.5f), 0.0f))
            .box({0.28f, 0.225f, 0.28f});
    b.color(kRed).transform(at(0.0f, 1.05f, 0.0f)).box({0.4f, 0.3f, 0.4f}, 0.04f);
    return b.buildShared();
}

std::shared_ptr<Mesh> barrierArm(float length) {
    MeshBuilder b;
    b.color(kDarkGrey).transform(at(-0.35f, 0.0f, 0.0f)).box({0.4f, 0.26f, 0.22f}, 0.03f);
    // The stripes start where barrierPost's 0.4 wide hinge box ends, half its width from the axis.
    // length must exceed 0.2, or the segments get no positive size.
    const float from = 0.2f;
    // Rounding to the nearest count keeps segments close to 0.5: a length of 4 leaves 3.8, which
    // gives 7.6, so 8 segments of 0.475.
    const int segments = std::max(1, static_cast<int>(std::round((length - from) / 0.5f)));
    const float segment = (length - from) / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i)
        b.color(i % 2 == 0 ? kRed : kWhite)
            .transform(at(from + segment * (static_cast<float>(i) + 0.5f), 0.0f, 0.0f))
            .box({segment, 0.2f, 0.2f});
    b.color(kRed).transform(at(length - 0.05f, 0.0f, 0.0f)).box({0.1f, 0.26f, 0.26f});
    return b.buildShared();
}

std::shared_ptr<Mesh> trainEngine() {
    MeshBuilder b;
    const float l = kEngineLength;
    b.color(kDarkGrey).transform(at(0.0f, 0.7f, l / 2)).box({2.3f, 0.5f, l - 0.2f});
    // The body spans z 0.1 to 5.1 and the cab 4.6 to 6.3, so the two overlap and leave no gap.
    b.color(kRed).transform(at(0.0f, 1.85f, l / 2 - 0.6f)).box({kTrainWidth, 1.8f, l - 1.4f}, 0.08f);
    // The cab at the front, with its windows all round.
    b.color(kRed).transform(at(0.0f, 1.95f, l - 0.95f)).box({kTrainWidth, 2.0f, 1.7f}, 0.1f);
    // Being 0.02 wider than the cab, the glass shows 0.01 proud on each side instead of sharing
    // its faces.
    b.color(kGlass).transform(at(0.0f, 2.35f, l - 0.95f)).box({kTrainWidth + 0.02f, 0.6f, 1.2f});
    b.color(kGlass).transform(at(0.0f, 2.35f, l - 0.12f)).box({2.0f, 0.6f, 0.06f});
    b.color(kWhite).transform(at(0.0f, 3.0f, l - 0.95f)).box({2.4f, 0.1f, 1.8f}, 0.04f);
    b.color(kYellow).transform(at(0.0f, 1.25f, l / 2)).box({kTrainWidth + 0.02f, 0.16f, l - 0.3f});
    b.color(kWhite).transform(at(0.0f, 2.78f, l / 2 - 0.6f)).box({2.3f, 0.1f, l - 1.5f});
    for (float x : {-0.75f, 0.75f}) {
        b.color(glm::vec4(1.0f, 0.95f, 0.7f, 1.0f))
            .transform(at(x, 1.3f, l - 0.08f))
            .box({0.3f, 0.2f, 0.06f});
        b.color(kSteel).transform(at(x, 0.8f, l + 0.05f)).box({0.25f, 0.25f, 0.2f});
    }
    trainWheels(b, l, 3);
    return b.buildShared();
}

std::shared_ptr<Mesh> trainWagon() {
    MeshBuilder b;
    const float l = kWagonLength;
    const glm::vec4 body{0.2f, 0.45f, 0.66f, 1.0f};
    b.color(kDarkGrey).transform(at(0.0f, 0.7f, l / 2)).box({2.3f, 0.5f, l - 0.2f});
    b.color(body).transform(at(0.0f, 2.05f, l / 2)).box({kTrainWidth, 2.3f, l - 0.3f}, 0.06f);
    // Five ribs at sixths of the length, from 1.2 to 6.0. Only the colour's rgb is dimmed, so
    // alpha stays 1.
    for (int i = 1; i < 6; ++i)
        b.color(glm::vec4(glm::vec3(body) * 0.75f, 1.0f))
            .transform(at(0.0f, 2.05f, l * static_cast<float>(i) / 6.0f))
            .box({kTrainWidth + 0.04f, 2.2f, 0.1f});
    b.color(kSteel).transform(at(0.0f, 3.22f, l / 2)).box({2.4f, 0.06f, l - 0.5f});
    trainWheels(b, l, 2);
    return b.buildShared();
}

std::shared_ptr<Mesh> rails(float length) {
    MeshBuilder b;
    b.color(kBallast).transform(at(0.0f, 0.01f, length / 2)).box({3.2f, 0.02f, length});
    // Truncation keeps the last sleeper inside the track: a length of 10 gives 15 sleepers, the
    // last centred at 9.425.
    const int sleepers = static_cast<int>(length / 0.65f);
    for (int i = 0; i < sleepers; ++i)
        b.color(kSleeper)
            .transform(at(0.0f, 0.04f, 0.65f * (static_cast<float>(i) + 0.5f)))
            .box({2.5f, 0.05f, 0.24f});
    for (float x : {-0.72f, 0.72f})
        b.color(kSteel).transform(at(x, 0.1f, length / 2)).box({0.09f, 0.1f, length});
    return b.buildShared();
}

std::shared_ptr<Mesh> crossingDeck(float width) {
    MeshBuilder b;
    // Planks divide the width evenly and are drawn 0.04 short to leave a seam: a width of 3 gives
    // 6 planks of 0.5, drawn 0.46. Unlike rails(), the deck is centred on z = 0.
    const int planks = std::max(1, static_cast<int>(width / 0.5f));
    const float plank = width / static_cast<float>(planks);
    // The middle piece ends at 0.65 and the outer ones begin at 0.75, which leaves slots for the
    // rails at 0.72. Comparing x with 0.0f exactly works because x comes straight from the list.
    for (int i = 0; i < planks; ++i)
        for (float x : {-1.25f, 0.0f, 1.25f})
            b.color(i % 2 == 0 ? kPlank : glm::vec4(glm::vec3(kPlank) * 0.92f, 1.0f))
                .transform(at(x, 0.035f, -width / 2 + plank * (static_cast<float>(i) + 0.5f)))
                .box({x == 0.0f ? 1.3f : 1.0f, 0.07f, plank - 0.04f});
    return b.buildShared();
}

std::shared_ptr<Mesh> crossingSign() {
    MeshBuilder b;
    b.color(kConcrete).transform(at(0.0f, 0.05f, 0.0f)).box({0.5f, 0.1f, 0.5f});
    b.color(kWhite).transform(at(0.0f, 1.3f, 0.0f)).box({0.12f, 2.6f, 0.12f});
    for (float lean : {-35.0f, 35.0f})
        b.color(kWhite).transform(turned(at(0.0f, 2.45f, 0.08f), lean, {0, 0, 1})).box({1.3f, 0.2f, 0.04f});
    b.color(kBlack).transform(at(0.0f, 1.85f, 0.08f)).box({0.9f, 0.34f, 0.2f}, 0.05f);
    return b.buildShared();
}

std::shared_ptr<Mesh> crossingLamp() {
    MeshBuilder b;
    // An unturned cylinder has its axis along x, as the train wheels use it; the turn about y
    // points the lamp's face along z.
    b.color(glm::vec4(1.0f)).transform(turned(glm::mat4(1.0f), 90.0f, {0, 1, 0})).cylinder(0.13f, 0.06f, 12);
    return b.buildShared();
}

std::shared_ptr<Mesh> trafficMarker() {
    MeshBuilder b;
    // Turning about z lays the upright profile flat while its first coordinate stays along z, so
    // the tip at 0.4 points forward.
    const glm::mat4 flat = turned(at(0.0f, 0.05f, 0.0f), 90.0f, {0, 0, 1});
    const std::vector<glm::vec2> chevron = {{-0.3f, -0.55f}, {0.15f, 0.0f}, {-0.3f, 0.55f},
                                            {-0.05f, 0.55f}, {0.4f, 0.0f},  {-0.05f, -0.55f}};
    b.color(glm::vec4(1.0f)).transform(flat).extrude(chevron, 0.03f);
    return b.buildShared();
}

std::shared_ptr<Mesh> signalLamp() {
    MeshBuilder b;
    b.color(glm::vec4(1.0f)).box({0.34f, 0.06f, 0.24f}, 0.02f);
    return b.buildShared();
}

std::shared_ptr<Mesh> signalGlow() {
    MeshBuilder b;
    b.color(glm::vec4(1.0f)).transform(turned(glm::mat4(1.0f), 90.0f, {0, 0, 1})).cylinder(0.6f, 0.01f, 16);
    return b.buildShared();
}

namespace {

// The ring lies below both pickups: the bolt ends at -0.62 and the can at -0.33, while the ring
// sits at -0.95.
void pickupRing(MeshBuilder& b, const glm::vec4& color) {
    b.color(color)
        .transform(at(0.0f, -0.95f, 0.0f))
        .lathe({{0.62f, 0.0f}, {0.8f, 0.0f}, {0.8f, 0.05f}, {0.62f, 0.05f}}, 20);
}

} // namespace

std::shared_ptr<Mesh> energyPickup() {
    MeshBuilder b;
    const std::vector<glm::vec2> bolt = {{-0.12f, 0.62f},  {0.26f, 0.62f},   {0.06f, 0.12f},  {0.3f, 0.12f},
                                         {-0.16f, -0.62f}, {-0.02f, -0.06f}, {-0.28f, -0.06f}};
    b.color(kYellow).extrude(bolt, 0.16f);
    pickupRing(b, {0.2f, 0.75f, 1.0f, 1.0f});
    return b.buildShared();
}

std::shared_ptr<Mesh> fuelPickup() {
    MeshBuilder b;
    b.color(kRed).box({0.24f, 0.66f, 0.5f}, 0.05f);
    b.color(kRed).transform(at(0.0f, 0.4f, -0.08f)).box({0.08f, 0.1f, 0.3f});
    b.color(kYellow).transform(turned(at(0.0f, 0.38f, 0.18f), -35.0f, {1, 0, 0})).box({0.1f, 0.22f, 0.1f});
    b.color(kWhite).transform(at(0.13f, 0.0f, 0.0f)).box({0.01f, 0.3f, 0.3f});
    pickupRing(b, {1.0f, 0.6f, 0.1f, 1.0f});
    return b.buildShared();
}

const std::vector<Outfit>& outfits() {
    // Built once, on the first call, so callers can keep the reference. Rows are filled by
    // position, so their order must match Outfit: skin, hair, shirt, trousers, shoes.
    static const std::vector<Outfit> looks = {
        {{0.96f, 0.8f, 0.66f, 1},
         {0.35f, 0.22f, 0.12f, 1},
         {0.86f, 0.2f, 0.2f, 1},
         {0.22f, 0.32f, 0.55f, 1},
         {0.15f, 0.15f, 0.16f, 1}},
        {{0.45f, 0.3f, 0.2f, 1},
         {0.08f, 0.08f, 0.08f, 1},
         {0.25f, 0.65f, 0.35f, 1},
         {0.6f, 0.55f, 0.38f, 1},
         {0.9f, 0.9f, 0.9f, 1}},
        {{0.78f, 0.58f, 0.42f, 1},
         {0.92f, 0.78f, 0.38f, 1},
         {0.98f, 0.8f, 0.2f, 1},
         {0.15f, 0.15f, 0.17f, 1},
         {0.7f, 0.15f, 0.1f, 1}},
        {{0.93f, 0.76f, 0.62f, 1},
         {0.7f, 0.28f, 0.12f, 1},
         {0.55f, 0.3f, 0.75f, 1},
         {0.45f, 0.45f, 0.47f, 1},
         {0.4f, 0.25f, 0.15f, 1}},
        {{0.6f, 0.42f, 0.3f, 1},
         {0.6f, 0.6f, 0.6f, 1},
         {1.0f, 0.5f, 0.1f, 1},
         {0.15f, 0.18f, 0.35f, 1},
         {0.1f, 0.1f, 0.1f, 1}},
    };
    return looks;
}

// The origin of each part is its joint, so rotating the finished mesh swings it as a limb. Left
// and right limbs share one shape.
std::shared_ptr<Mesh> bodyPart(BodyPart part, const Outfit& o) {
    MeshBuilder b;
    switch (part) {
    case BodyPart::Torso:
        b.color(o.trousers).transform(at(0.0f, 0.06f, 0.0f)).box({0.4f, 0.14f, 0.23f}, 0.03f);
        b.color(o.shirt).transform(at(0.0f, 0.34f, 0.0f)).box({0.44f, 0.46f, 0.25f}, 0.05f);
        break;
    case BodyPart::Head:
        b.color(o.skin).transform(at(0.0f, 0.03f, 0.0f)).box({0.1f, 0.08f, 0.1f});
        b.color(o.skin).transform(at(0.0f, 0.19f, 0.0f)).box({0.24f, 0.26f, 0.24f}, 0.05f);
        b.color(o.hair).transform(at(0.0f, 0.33f, -0.02f)).box({0.27f, 0.08f, 0.27f}, 0.03f);
        b.color(o.hair).transform(at(0.0f, 0.22f, -0.12f)).box({0.26f, 0.2f, 0.06f}, 0.02f);
        break;
    case BodyPart::LeftArm:
    case BodyPart::RightArm:
        // Sleeve, forearm and hand overlap slightly, so no gap shows between them.
        b.color(o.shirt).transform(at(0.0f, -0.13f, 0.0f)).box({0.13f, 0.28f, 0.14f}, 0.03f);
        b.color(o.skin).transform(at(0.0f, -0.39f, 0.0f)).box({0.11f, 0.26f, 0.12f}, 0.03f);
        b.color(o.skin).transform(at(0.0f, -0.56f, 0.0f)).box({0.1f, 0.09f, 0.1f}, 0.02f);
        break;
    case BodyPart::LeftLeg:
    case BodyPart::RightLeg:
        b.color(o.trousers).transform(at(0.0f, -0.42f, 0.0f)).box({0.17f, 0.84f, 0.19f}, 0.03f);
        // The sole ends 0.92 below the hip, so the hip pivot must stand that high for the feet to
        // meet the ground. The shift towards +z makes the toes stick out in front.
        b.color(o.shoes).transform(at(0.0f, -0.88f, 0.05f)).box({0.17f, 0.08f, 0.28f}, 0.02f);
        break;
    }
    return b.buildShared();
}

std::shared_ptr<Material> plain() {
    return Material::make(glm::vec4(1.0f), "HazardPaint");
}

std::shared_ptr<Material> glowing(const glm::vec4& color) {
    auto m = Material::make(color, "HazardLamp");
    m->unlit = true;
    // Only a colour with alpha below 1, such as 0.5 for a soft glow, is marked transparent; a
    // solid lamp stays opaque.
    m->transparent = color.a < 1.0f;
    return m;
}

} // namespace tv::hazard_look
