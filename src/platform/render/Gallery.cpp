/*
 * Builds a demonstration scene of meshes, cars, particles, a trail and fog, and fills a 2D draw
 * list that shows icons, text, fills, rotation and clipping. Layers decide which camera sees what:
 * the main view, the fog drawn over it, and a car rendered into a texture. The overlay finds that
 * texture through the object named "PreviewCamera", so the scene must be built in the same world
 * first for the picture to appear; without it the rest of the overlay is still drawn.
 */
#include "platform/render/Gallery.h"

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/TrailRenderer.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tv {
namespace {

// Layer numbers are bit positions in the culling masks: 8 is mask 256 and 9 is mask 512. An object
// on either is hidden from the main camera, which clears both bits.
constexpr int kFogLayer = 8;
constexpr int kPreviewLayer = 9;

// Drives its object round a circle so that its trail draws a ring.
class Orbit : public ComponentOf<Orbit> {
public:
    glm::vec3 center{0.0f};
    float radius = 2.0f;
    float speed = 1.5f; // radians per second
    void update(float dt) override {
        // The angle advances before it is used, so the object jumps onto the circle at the first
        // update. The circle lies flat at the centre's height.
        angle_ += speed * dt;
        node().setPosition(center + glm::vec3(std::cos(angle_), 0.0f, std::sin(angle_)) * radius);
    }
    unsigned phases() const override { return kUpdate; }

private:
    float angle_ = 0.0f;
};

glm::mat4 at(const glm::vec3& p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// Yaw is in degrees about the vertical axis. The object is returned so that callers can set its
// layer or add to it.
Object* place(World& world, const std::string& name, std::shared_ptr<Mesh> mesh,
              std::shared_ptr<Material> material, const glm::vec3& position, float yaw = 0.0f) {
    Object* o = world.createObject(name);
    o->node().setPosition(position);
    o->node().setEulerAngles({0.0f, yaw, 0.0f});
    o->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// Needs a mesh with the two slots of buildCarMesh(). Each call makes its own materials, so cars
// share the mesh but not the paint.
Object* placeCar(World& world, const std::shared_ptr<Mesh>& car, const glm::vec4& paint,
                 const glm::vec3& position, float yaw, int layer = 0) {
    Object* o = place(world, "Car", car, Material::make(paint, "Paint"), position, yaw);
    auto* mr = o->getComponent<MeshRenderer>();
    // Must come after the paint: the position in this list pairs the material with the mesh slot,
    // paint for 0 and trim for 1. White leaves the trim's vertex colours as they are.
    mr->materials.push_back(Material::make(glm::vec4(1.0f), "Trim"));
    mr->castsContactShadow = true;
    o->setLayer(layer);
    return o;
}

} // namespace

// The car points along +z and stands on y = 0, with its origin on the ground below its middle.
// Slot and colour stay set in the builder until changed, so the order of calls decides what each
// shape gets. The body is white so that the paint material alone gives its colour.
std::shared_ptr<Mesh> buildCarMesh() {
    MeshBuilder b;
    b.slot(0).color(glm::vec4(1.0f));
    // The body reaches up to 0.68 + 0.31 = 0.99, just over the cabin's base at 0.98, so no gap
    // shows between them.
    b.transform(at({0.0f, 0.68f, 0.0f})).box({1.86f, 0.62f, 4.2f}, 0.16f);
    // Side profile as (along the car, up). The front slopes back from 1.05 to 0.45 and the rear
    // forward from -1.35 to -1.05.
    const std::vector<glm::vec2> cabin = {{-1.35f, 0.0f}, {1.05f, 0.0f}, {0.45f, 0.62f}, {-1.05f, 0.62f}};
    b.transform(at({0.0f, 0.98f, 0.0f})).extrude(cabin, 1.62f);
    // Everything from here on goes into the trim slot.
    b.slot(1).color(glm::vec4(0.2f, 0.27f, 0.36f, 1.0f));
    const std::vector<glm::vec2> side = {{-1.22f, 0.06f}, {0.92f, 0.06f}, {0.42f, 0.54f}, {-0.98f, 0.54f}};
    // 1.66 wide against the cabin's 1.62, so the side glass stands out 0.02 on each side instead
    // of lying in the same plane as the wall.
    b.transform(at({0.0f, 0.98f, 0.0f})).extrude(side, 1.66f);
    // Windscreen and rear window follow the cabin's slopes.
    b.transform(glm::rotate(at({0.0f, 1.3f, 0.76f}), std::atan2(0.6f, 0.62f), glm::vec3(1, 0, 0)))
        .box({1.44f, 0.04f, 0.74f});
    b.transform(glm::rotate(at({0.0f, 1.3f, -1.2f}), -std::atan2(0.3f, 0.62f), glm::vec3(1, 0, 0)))
        .box({1.44f, 0.04f, 0.62f});
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.3f, 1.3f}) {
            // The colour is set again for each wheel because the hub below changes it. Radius and
            // centre height are both 0.38, so the tyre just touches the ground.
            b.color(glm::vec4(0.13f, 0.13f, 0.15f, 1.0f))
                .transform(at({x, 0.38f, z}))
                .cylinder(0.38f, 0.3f, 14, 0.06f);
            // The hub is as wide as the tyre, so it is pushed outwards by 2 percent, from 0.82 to
            // 0.836, to show on the outer face.
            b.color(glm::vec4(0.78f, 0.8f, 0.84f, 1.0f))
                .transform(at({x * 1.02f, 0.38f, z}))
                .cylinder(0.18f, 0.3f, 10);
        }
    // The lamps are centred on the body's ends at z = 2.1 and -2.1, so half of their 0.04 depth
    // sticks out.
    for (float x : {-0.62f, 0.62f}) {
        b.color(glm::vec4(1.0f, 0.96f, 0.75f, 1.0f))
            .transform(at({x, 0.78f, 2.1f}))
            .box({0.36f, 0.14f, 0.04f}, 0.02f);
        b.color(glm::vec4(0.9f, 0.12f, 0.12f, 1.0f))
            .transform(at({x, 0.8f, -2.1f}))
            .box({0.36f, 0.12f, 0.04f}, 0.02f);
    }
    return b.buildShared();
}

// Adds to whatever the world already holds. The camera stands at negative z looking towards
// positive z, so things with a larger z appear further back.
void buildGallery(World& world) {
    Object* camObject = world.createObject("MainCamera");
    camObject->node().setPosition({0.0f, 15.0f, -13.0f});
    camObject->node().lookAt({0.0f, 0.0f, 1.5f});
    auto* cam = camObject->addComponent<Camera>();
    cam->fieldOfView = 52.0f;
    cam->cullingMask = ~((1u << kFogLayer) | (1u << kPreviewLayer));

    Object* sun = world.createObject("Sun");
    sun->node().setEulerAngles({55.0f, -35.0f, 0.0f});
    sun->addComponent<Light>();

    // Ground with parking bays.
    MeshBuilder ground;
    ground.color(glm::vec4(0.56f, 0.6f, 0.66f, 1.0f)).plane({40.0f, 60.0f});
    ground.color(glm::vec4(0.96f, 0.96f, 0.98f, 1.0f));
    // Seven lines, 2.8 apart from x = -8.4 to 8.4, bound six bays. Each is 0.01 high and centred
    // at 0.005, which puts its top above the ground and avoids flicker between coplanar faces.
    for (int i = -3; i <= 3; ++i)
        ground.transform(at({static_cast<float>(i) * 2.8f, 0.005f, 6.5f})).box({0.12f, 0.01f, 5.0f});
    ground.color(glm::vec4(0.98f, 0.8f, 0.2f, 1.0f))
        .transform(at({0.0f, 0.005f, 3.6f}))
        .box({20.0f, 0.01f, 0.16f});
    place(world, "Ground", ground.buildShared(), Material::make(glm::vec4(1.0f)), {0, 0, 0});

    // Parked cars in their bays.
    const auto car = buildCarMesh();
    const glm::vec4 paints[] = {{0.95f, 0.3f, 0.3f, 1}, {0.25f, 0.6f, 0.95f, 1},  {1.0f, 0.8f, 0.2f, 1},
                                {0.4f, 0.8f, 0.45f, 1}, {0.95f, 0.55f, 0.85f, 1}, {0.96f, 0.96f, 0.96f, 1}};
    // The half step centres each car between two lines: car 0 stands at -7.0, between -8.4 and
    // -5.6. The half turn points the fronts at the camera. The count must match paints.
    for (int i = 0; i < 6; ++i)
        placeCar(world, car, paints[i], {(static_cast<float>(i) - 2.5f) * 2.8f, 0.0f, 6.5f}, 180.0f);

    // The primitives in a row in front of the cars.
    const auto plain = Material::make(glm::vec4(1.0f));
    place(world, "BevelBox",
          MeshBuilder().color(glm::vec4(0.98f, 0.55f, 0.2f, 1)).box({1.4f, 1.4f, 1.4f}, 0.25f).buildShared(),
          plain, {-4.4f, 0.7f, 0.8f}, 25.0f);
    place(world, "Wheel",
          MeshBuilder().color(glm::vec4(0.2f, 0.2f, 0.24f, 1)).cylinder(0.7f, 0.5f, 18, 0.1f).buildShared(),
          plain, {-2.6f, 0.7f, 0.8f}, 30.0f);
    std::vector<glm::vec2> starOutline;
    // Even points are tips at radius 0.8 and odd ones notches at 0.35, 36 degrees apart. Point 0
    // is the top tip at height 1.6; raising the centre to 0.8 keeps the lowest tips above the
    // ground, at about 0.15.
    for (int i = 0; i < 10; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
        const float r = i % 2 ? 0.35f : 0.8f;
        starOutline.push_back({r * std::sin(a), 0.8f + r * std::cos(a)});
    }
    place(world, "Extrusion",
          MeshBuilder().color(glm::vec4(1.0f, 0.85f, 0.2f, 1)).extrude(starOutline, 0.35f).buildShared(),
          plain, {-0.9f, 0.0f, 0.8f}, 70.0f);
    // Pairs of radius and height from the base up; the last radius of 0 closes the tip.
    const std::vector<glm::vec2> cone = {
        {0.55f, 0.0f}, {0.55f, 0.08f}, {0.42f, 0.1f}, {0.1f, 1.3f}, {0.0f, 1.32f}};
    place(world, "Lathe", MeshBuilder().color(glm::vec4(1.0f, 0.45f, 0.1f, 1)).lathe(cone, 16).buildShared(),
          plain, {0.9f, 0.0f, 0.8f});
    place(world, "Plane",
          MeshBuilder().color(glm::vec4(0.3f, 0.75f, 0.55f, 1)).plane({1.6f, 1.6f}).buildShared(),
          Material::make(glm::vec4(1.0f)), {2.6f, 0.02f, 0.8f}, 20.0f);
    MeshBuilder merged;
    const Mesh pillar =
        MeshBuilder().color(glm::vec4(0.6f, 0.5f, 0.95f, 1)).box({0.3f, 1.2f, 0.3f}, 0.05f).build();
    // The matrices apply right to left: shift the pillar 0.45 sideways, turn it by 0, 30 or 60
    // degrees about the vertical axis, then lift it by half its height to stand on the ground.
    for (int i = 0; i < 3; ++i)
        merged.merge(pillar,
                     glm::rotate(at({0.0f, 0.6f, 0.0f}), glm::radians(30.0f * i), glm::vec3(0, 1, 0)) *
                         at({0.45f, 0.0f, 0.0f}));
    place(world, "Merged", merged.buildShared(), plain, {4.3f, 0.0f, 0.8f});

    // A drifting car with smoke and a skid ring.
    Object* drifter = placeCar(world, car, {0.3f, 0.85f, 0.95f, 1}, {0.0f, 0.0f, -4.0f}, 60.0f);
    Object* mark = world.createObject("SkidMark");
    auto* orbit = mark->addComponent<Orbit>();
    // Same centre as the drifting car. The radius of 3.2 clears the car's corners, about 2.3 from
    // its middle.
    orbit->center = {0.0f, 0.0f, -4.0f};
    orbit->radius = 3.2f;
    // A lap at the default 1.5 radians per second takes about 4.2 seconds, less than this
    // lifetime, so the ring closes before its oldest part expires.
    mark->addComponent<TrailRenderer>()->lifetime = 6.0f;
    // Parented to the car, so the emitter follows it. The local position is next to the rear wheel
    // at (-0.82, 0.38, -1.3).
    Object* smoke = world.createObject("Smoke", &drifter->node());
    smoke->node().setLocalPosition({-0.8f, 0.3f, -1.4f});
    auto* ps = smoke->addComponent<ParticleSystem>();
    // 30 per second living 1.6 seconds keeps about 48 puffs alive. They grow while their alpha
    // falls to 0, so none vanishes abruptly.
    ps->rate = 30.0f;
    ps->lifetime = 1.6f;
    ps->startSize = 0.5f;
    ps->endSize = 1.8f;
    ps->startColor = {1.0f, 1.0f, 1.0f, 0.75f};
    ps->endColor = {0.95f, 0.95f, 1.0f, 0.0f};
    ps->velocity = {0.0f, 0.8f, -0.6f};
    ps->velocitySpread = 0.6f;
    ps->play();
    Object* sparkle = world.createObject("Sparkles");
    sparkle->node().setPosition({4.3f, 1.6f, 0.8f});
    auto* sp = sparkle->addComponent<ParticleSystem>();
    sp->rate = 25.0f;
    sp->lifetime = 1.0f;
    sp->startSize = 0.25f;
    sp->endSize = 0.05f;
    sp->startColor = {1.0f, 0.95f, 0.4f, 1.0f};
    sp->endColor = {1.0f, 0.6f, 0.2f, 0.0f};
    // Rising at 2 against a pull of 3, an average spark turns back after about 0.67 seconds of its
    // 1 second life.
    sp->velocity = {0.0f, 2.0f, 0.0f};
    sp->velocitySpread = 1.5f;
    sp->gravity = {0.0f, -3.0f, 0.0f};
    sp->play();

    // Fog: a plane with per-vertex alpha, clear in a soft circle, drawn over
    // the main view by a second camera.
    Object* fogCam = world.createObject("FogCamera", &camObject->node());
    auto* fc = fogCam->addComponent<Camera>();
    fc->fieldOfView = cam->fieldOfView;
    fc->depth = cam->depth + 1.0f;
    // Keeps the colours already drawn by the main camera; a full clear would wipe its picture.
    fc->clearMode = ClearMode::DepthOnly;
    fc->cullingMask = 1u << kFogLayer;
    MeshBuilder fogBuilder;
    // Cells of 0.5 give the alpha enough vertices to fade smoothly; a plane with only four corners
    // could not hold a clear circle.
    fogBuilder.color(glm::vec4(0.05f, 0.06f, 0.12f, 1.0f)).plane({14.0f, 10.0f}, {28, 20});
    auto fogMesh = fogBuilder.buildShared();
    std::vector<glm::vec4> colors;
    // One colour per vertex, in vertex order. Around (1.5, 0) in the plane's own coordinates,
    // alpha is 0 up to distance 2, 0.5 at 3.5, and stays at 0.7 from 4.1 outwards.
    for (const Vertex& v : fogMesh->vertices()) {
        const float d = glm::length(glm::vec2(v.position.x - 1.5f, v.position.z));
        colors.push_back({0.05f, 0.06f, 0.12f, std::clamp((d - 2.0f) / 3.0f, 0.0f, 0.7f)});
    }
    fogMesh->setColors(colors);
    auto fogMaterial = Material::make(glm::vec4(1.0f), "Fog");
    fogMaterial->transparent = fogMaterial->unlit = fogMaterial->doubleSided = true;
    Object* fog = place(world, "FogPlane", fogMesh, fogMaterial, {-8.0f, 0.4f, -9.0f});
    fog->setLayer(kFogLayer);

    // A car picture for the interface, rendered into a texture.
    if (auto target = RenderTarget::create({256, 256})) {
        placeCar(world, car, {0.95f, 0.3f, 0.3f, 1}, {100.0f, 0.0f, 0.0f}, 215.0f, kPreviewLayer);
        Object* previewObject = world.createObject("PreviewCamera");
        previewObject->node().setPosition({104.0f, 3.2f, -4.5f});
        previewObject->node().lookAt({100.0f, 0.6f, 0.0f});
        auto* preview = previewObject->addComponent<Camera>();
        preview->fieldOfView = 40.0f;
        preview->cullingMask = 1u << kPreviewLayer;
        preview->clearColor = {0.98f, 0.9f, 0.6f, 1.0f};
        preview->targetTexture = target;
    }
}

// Appends to the list without clearing it, and later items cover earlier ones, so panels go in
// before their contents. A null world only drops the car picture.
void fillGalleryOverlay(DrawList2D& list, glm::vec2 screen, const World* world) {
    // Both axes scale by the width: a 1080-pixel screen gives u = 2. The lowest items end at 920
    // units, so the screen must be at least 920 / 540 times as high as it is wide to show them.
    const float u = screen.x / 540.0f; // layout units: a 540-wide screen
    // This helper and the two below take layout units, convert to pixels, and return the item
    // instead of adding it, so that callers can set a fill, rotation or clip first.
    auto rect = [&](glm::vec2 min, glm::vec2 size, glm::vec4 color, float radius) {
        DrawItem2D item;
        item.kind = DrawItem2D::Kind::Rect;
        item.min = min * u;
        item.max = (min + size) * u;
        item.color = color;
        item.cornerRadius = radius * u;
        return item;
    };
    auto icon = [&](Icon which, glm::vec2 min, float size, glm::vec4 color) {
        DrawItem2D item;
        item.kind = DrawItem2D::Kind::Icon;
        item.icon = which;
        item.min = min * u;
        item.max = (min + glm::vec2(size)) * u;
        item.color = color;
        return item;
    };
    auto text = [&](const std::string& s, glm::vec2 min, glm::vec2 size, float fontSize, glm::vec4 color,
                    TextAlign align = TextAlign::Center) {
        DrawItem2D item;
        item.kind = DrawItem2D::Kind::Text;
        item.text = s;
        item.min = min * u;
        item.max = (min + size) * u;
        item.fontSize = fontSize * u;
        item.color = color;
        item.align = align;
        return item;
    };
    const glm::vec4 white(1.0f), ink(0.16f, 0.18f, 0.26f, 1.0f), panel(1.0f, 1.0f, 1.0f, 0.92f);
    const glm::vec4 red(0.96f, 0.3f, 0.36f, 1), gold(1.0f, 0.78f, 0.18f, 1), green(0.3f, 0.8f, 0.45f, 1),
        blue(0.25f, 0.6f, 0.98f, 1), purple(0.62f, 0.42f, 0.95f, 1);

    // Top bar: hearts, money, gems.
    const std::pair<Icon, glm::vec4> counters[] = {
        {Icon::Heart, red}, {Icon::Coin, gold}, {Icon::Gem, purple}};
    const char* amounts[] = {"5", "12.5K", "350"};
    for (int i = 0; i < 3; ++i) {
        // 160 wide with gaps of 14; the third ends at 16 + 348 + 160 = 524, leaving the same
        // margin of 16 on the right.
        const float x = 16.0f + 174.0f * static_cast<float>(i);
        list.add(rect({x, 16}, {160, 48}, glm::vec4(0.1f, 0.12f, 0.2f, 0.55f), 24));
        list.add(icon(counters[i].first, {x + 2, 12}, 56, counters[i].second));
        list.add(text(amounts[i], {x + 56, 16}, {96, 48}, 28, white));
    }

    // Every icon on a card.
    list.add(rect({16, 80}, {508, 238}, panel, 22));
    list.add(text("Icons", {32, 86}, {200, 30}, 22, ink, TextAlign::Left));
    const glm::vec4 tints[] = {red,
                               gold,
                               purple,
                               gold,
                               {1.0f, 0.55f, 0.25f, 1},
                               {0.5f, 0.55f, 0.62f, 1},
                               green,
                               red,
                               blue,
                               {1.0f, 0.8f, 0.6f, 1},
                               {0.5f, 0.55f, 0.62f, 1},
                               green,
                               blue,
                               blue,
                               red,
                               blue};
    // Starts at 1 to skip Icon::None. tints holds one colour for each value up to CarSilhouette,
    // so an icon inserted before that needs a colour here too, or the index runs past the array.
    for (int i = 1; i <= static_cast<int>(Icon::CarSilhouette); ++i) {
        // Eight to a row: icon 9 gives column 0, row 1, at (30, 216).
        const int col = (i - 1) % 8, row = (i - 1) / 8;
        list.add(icon(static_cast<Icon>(i), {30.0f + 61.0f * col, 124.0f + 92.0f * row}, 52, tints[i - 1]));
    }
    // One centred string per row, so the words follow the icons' order but not their exact
    // columns.
    list.add(text("heart coin gem star ticket lock tick cross", {24, 178}, {492, 20}, 14, ink));
    list.add(text("arrow hand gear play home back video car", {24, 270}, {492, 20}, 14, ink));

    // Buttons with rounded corners of several radii.
    list.add(rect({16, 332}, {160, 64}, green, 32));
    list.add(text("PLAY", {16, 332}, {160, 64}, 30, white));
    list.add(rect({190, 332}, {160, 64}, blue, 14));
    list.add(icon(Icon::VideoCamera, {202, 342}, 44, white));
    list.add(text("x3", {246, 332}, {96, 64}, 30, white));
    list.add(rect({364, 332}, {160, 64}, gold, 4));
    list.add(icon(Icon::Home, {376, 342}, 44, white));
    list.add(icon(Icon::Gear, {420, 342}, 44, white));
    list.add(icon(Icon::Back, {468, 342}, 44, white));

    // Text sizes and colour runs.
    list.add(rect({16, 410}, {330, 186}, panel, 18));
    float y = 418;
    for (float size : {14.0f, 20.0f, 28.0f, 40.0f}) {
        // The cast matters: to_string on the float would print 14.000000.
        list.add(text("Level " + std::to_string(static_cast<int>(size)), {32, y}, {300, size * 1.2f}, size,
                      ink, TextAlign::Left));
        y += size * 1.25f;
    }
    DrawItem2D rich = text("Win 250 coins!", {32, 556}, {300, 32}, 26, ink, TextAlign::Left);
    // Byte offsets: 4 is the '2' and 7 the space after "250", so the number is gold and the word
    // after it ink again. "Win " comes before the first run and keeps the item's own colour.
    rich.colorRuns = {{4, gold}, {7, ink}, {14, red}};
    list.add(rich);

    // Fills: a horizontal bar and a radial timer, and a rotated sticker.
    list.add(rect({360, 410}, {164, 28}, glm::vec4(0.1f, 0.12f, 0.2f, 0.5f), 14));
    DrawItem2D bar = rect({360, 410}, {164, 28}, green, 14);
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.65f;
    list.add(bar);
    list.add(text("65%", {360, 410}, {164, 28}, 18, white));
    // A pale full coin lies beneath, so the part the radial fill leaves out still shows.
    list.add(icon(Icon::Coin, {370, 450}, 70, glm::vec4(0.8f, 0.8f, 0.85f, 0.6f)));
    DrawItem2D timer = icon(Icon::Coin, {370, 450}, 70, gold);
    timer.fill = FillMethod::Radial;
    timer.fillAmount = 0.4f;
    list.add(timer);
    DrawItem2D sticker = rect({450, 460}, {70, 40}, red, 10);
    sticker.rotationDegrees = 15.0f;
    list.add(sticker);
    // Same rect, angle and default centre pivot as the sticker, so the two turn together about
    // (485, 480).
    DrawItem2D stickerText = text("NEW", {450, 460}, {70, 40}, 20, white);
    stickerText.rotationDegrees = 15.0f;
    list.add(stickerText);

    // Clipped text inside a small window.
    list.add(rect({360, 530}, {164, 66}, panel, 12));
    DrawItem2D clipped =
        text("Clipped text runs past its box", {368, 540}, {300, 46}, 24, blue, TextAlign::Left);
    // The clip is in pixels and the helper does not set it, so it is scaled by u here. It cuts at
    // x = 520, while the text's own rect runs on to 668.
    clipped.clip = glm::vec4(glm::vec2(364, 534) * u, glm::vec2(520, 592) * u);
    list.add(clipped);

    // The car picture from the render target.
    if (world)
        if (const Object* o = world->find("PreviewCamera"))
            if (const auto* c = o->getComponent<Camera>(); c && c->targetTexture) {
                // A white frame 6 units wider than the picture on every side.
                list.add(rect({196, 610}, {148, 148}, white, 20));
                DrawItem2D picture;
                picture.kind = DrawItem2D::Kind::Texture;
                picture.texture = c->targetTexture->texture();
                picture.min = glm::vec2(202, 616) * u;
                picture.max = glm::vec2(338, 752) * u;
                list.add(picture);
            }
    list.add(icon(Icon::Hand, {420, 840}, 80, white));
    list.add(icon(Icon::Star, {30, 860}, 60, gold));
    list.add(icon(Icon::Star, {90, 850}, 70, gold));
    list.add(icon(Icon::Star, {160, 860}, 60, glm::vec4(0.5f, 0.5f, 0.55f, 0.8f)));
}

} // namespace tv
