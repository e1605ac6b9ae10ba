/*
 * Builds the drift arena as a tree of nodes: ground, walls, a garage with a rolling shutter, the
 * car, its camera, the score panel and the touch controls. layOutDriftArenaWorld reads the stored
 * mode and calls layOutDriftArena, which lays the scenery first and then makes the DriftManager.
 * The manager must exist before the panel and the car, because the panel step writes its labels
 * and bars into it and the car step its raycast spot. The car that layOutCar hands back then feeds
 * the camera and the buttons.
 */
#include "worlds/ArenaLayout.h"

#include "cameras/CameraFollow.h"
#include "common/ScreenKit.h"
#include "drift_kit/Door.h"
#include "drift_kit/DriftCollision.h"
#include "drift_kit/SkidMarks.h"
#include "drift_kit/VehicleAudio2017.h"
#include "drift_kit/VehicleController2017.h"
#include "drift_kit/VehicleTouchControls.h"
#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "profile/SaveSystem.h"
#include "ui/UiController.h"
#include "worlds/WorldLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>
#include <string>

namespace tv {

namespace {

// The road square's half size, the verge beyond it and the wall around both.
constexpr float kRoadHalf = 45.0f;
constexpr float kWallAt = 52.5f;
// The garage on the south side; the car starts in it facing north.
constexpr glm::vec3 kGarageAt{0.0f, 0.0f, -30.0f};
// Half a metre behind the garage's centre. The body is 4.0 long and so spans z -32.5 to -28.5,
// clear of the back wall's inner face at -34 and of the shutter at -26.
constexpr glm::vec3 kCarStart{0.0f, 0.8f, -30.5f};
// The chase camera's offset from the car.
constexpr glm::vec3 kCameraOffset{0.0f, 10.0f, -14.0f};

constexpr float kWheelRadius = 0.35f;

const glm::vec4 kAsphalt{0.23f, 0.24f, 0.27f, 1.0f};
const glm::vec4 kGrass{0.36f, 0.62f, 0.3f, 1.0f};
const glm::vec4 kPaint{0.95f, 0.95f, 0.92f, 1.0f};
// The score panels are solid, so the scenery never shows through the numbers.
const glm::vec4 kScorePanel{0.1f, 0.12f, 0.22f, 1.0f};
const glm::vec4 kBarrierRed{0.88f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kConcrete{0.72f, 0.72f, 0.7f, 1.0f};
const glm::vec4 kShed{0.55f, 0.6f, 0.68f, 1.0f};
const glm::vec4 kShutter{0.93f, 0.66f, 0.2f, 1.0f};
const glm::vec4 kCarPaint{0.15f, 0.45f, 0.95f, 1.0f};
const glm::vec4 kGlass{0.16f, 0.2f, 0.28f, 1.0f};
const glm::vec4 kTyre{0.12f, 0.12f, 0.13f, 1.0f};

// Makes a new white material for each call. The colours come from the MeshBuilder, and white
// leaves them as they are.
std::shared_ptr<Material> plain() {
    return Material::make(glm::vec4(1.0f));
}

// A solid block: its look and its collider.
Object* block(Layout& l, const std::string& name, Object* parent, const glm::vec3& at, const glm::vec3& size,
              const glm::vec4& color, const std::string& tag, float bevel = 0.0f) {
    Object* o = l.node(name, parent);
    o->setTag(tag);
    o->node().setLocalPosition(at);
    MeshBuilder b;
    b.color(color).box(size, bevel);
    o->addComponent<MeshRenderer>(b.buildShared(), plain());
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

// Paint on the road: looks only, a hair above it.
void paint(MeshBuilder& b, const glm::vec3& at, const glm::vec2& size, float yawDegrees) {
    // The strip is 0.02 thick and its centre is lifted by 0.012, so its underside lies 0.002 above
    // the road. Faces in the same plane would flicker through each other.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at + glm::vec3(0.0f, 0.012f, 0.0f));
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    b.transform(m).box({size.x, 0.02f, size.y});
}

// The road's slab is 1.0 thick and centred at -0.5, so its top is at height 0. The verge runs on
// underneath with its top at -0.02, low enough for the road to cover it, and reaches 4 past the
// walls' centre line.
void layOutGround(Layout& l, Object* arena) {
    block(l, "Road", arena, {0.0f, -0.5f, 0.0f}, {2.0f * kRoadHalf, 1.0f, 2.0f * kRoadHalf}, kAsphalt,
          "Road");
    // Off the road a drift counts for nothing.
    block(l, "Verge", arena, {0.0f, -0.52f, 0.0f}, {2.0f * kWallAt + 8.0f, 1.0f, 2.0f * kWallAt + 8.0f},
          kGrass, "Untagged");

    MeshBuilder lines;
    lines.color(kPaint);
    // A ring to drift around in the middle, and the road's edge lines.
    constexpr int kDashes = 28;
    for (int i = 0; i < kDashes; ++i) {
        // Dashes stand 360 / 28, about 12.9 degrees, apart. At radius 14 that is 3.14 along the
        // arc, so a dash of 1.8 leaves a gap of about 1.34. The long side starts out along z; the
        // dash at angle 0 lies at z 14, where the circle runs along x, hence the extra 90 degrees.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kDashes;
        paint(lines, {14.0f * std::sin(a), 0.0f, 14.0f * std::cos(a)}, {0.35f, 1.8f},
              glm::degrees(a) + 90.0f);
    }
    const float edge = kRoadHalf - 1.0f;
    for (float side : {-1.0f, 1.0f}) {
        paint(lines, {side * edge, 0.0f, 0.0f}, {0.3f, 2.0f * edge}, 0.0f);
        paint(lines, {0.0f, 0.0f, side * edge}, {2.0f * edge, 0.3f}, 0.0f);
    }
    l.node("RoadLines", arena)->addComponent<MeshRenderer>(lines.buildShared(), plain());
}

// Tyre barriers all round, and concrete blocks on the road: touching any of
// them loses the running drift's points.
void layOutWalls(Layout& l, Object* arena) {
    // The extra 1.0 is one wall thickness. Each wall reaches 53 to either side, as far as the
    // outer face of the walls it meets, which closes the corners.
    const float length = 2.0f * kWallAt + 1.0f;
    const struct {
        const char* name;
        glm::vec3 at;
        glm::vec3 size;
    } walls[] = {
        {"WallNorth", {0.0f, 0.6f, kWallAt}, {length, 1.2f, 1.0f}},
        {"WallSouth", {0.0f, 0.6f, -kWallAt}, {length, 1.2f, 1.0f}},
        {"WallEast", {kWallAt, 0.6f, 0.0f}, {1.0f, 1.2f, length}},
        {"WallWest", {-kWallAt, 0.6f, 0.0f}, {1.0f, 1.2f, length}},
    };
    for (const auto& w : walls) {
        Object* wall = l.node(w.name, arena);
        wall->setTag("Wall");
        wall->node().setLocalPosition(w.at);
        wall->addComponent<BoxCollider>()->setSize(w.size);
        // Red and white stripes of two metres.
        const bool alongX = w.size.x > w.size.z;
        const float span = alongX ? w.size.x : w.size.z;
        // A wall of 106 gives 53 stripes. Their width is then span / stripes, here 2.0, so a
        // length that is no multiple of two would still be filled from end to end. The first
        // centre is -53 + 0.5 * 2 = -52, the last is 52, and the odd count makes both ends red.
        const int stripes = static_cast<int>(span / 2.0f);
        MeshBuilder b;
        for (int i = 0; i < stripes; ++i) {
            const float offset = -span * 0.5f + (static_cast<float>(i) + 0.5f) * span / stripes;
            const glm::vec3 at = alongX ? glm::vec3(offset, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, offset);
            const glm::vec3 size = alongX ? glm::vec3(span / stripes, w.size.y, w.size.z)
                                          : glm::vec3(w.size.x, w.size.y, span / stripes);
            b.color(i % 2 ? kPaint : kBarrierRed)
                .transform(glm::translate(glm::mat4(1.0f), at))
                .box(size, 0.08f);
        }
        wall->addComponent<MeshRenderer>(b.buildShared(), plain());
    }
    const glm::vec3 blocks[] = {{22.0f, 0.6f, 18.0f},
                                {-22.0f, 0.6f, 18.0f},
                                {22.0f, 0.6f, -14.0f},
                                {-22.0f, 0.6f, -14.0f},
                                {-14.0f, 0.6f, 36.0f}};
    int n = 0;
    for (const glm::vec3& at : blocks)
        block(l, "Block" + std::to_string(n++), arena, at, {2.4f, 1.2f, 2.4f}, kConcrete, "Wall", 0.1f);
}

// The garage: three walls, open to the sky so that the chase camera sees the
// car in it, and a shutter that rolls up while the car is near it and down
// behind it.
void layOutGarage(Layout& l, Object* arena) {
    // The parts below are placed relative to this node, so a new kGarageAt moves walls and door
    // together. kCarStart is a world position and has to be changed along with it.
    Object* garage = l.node("Garage", arena);
    garage->node().setLocalPosition(kGarageAt);
    block(l, "GarageLeft", garage, {-3.2f, 1.1f, 0.0f}, {0.4f, 2.2f, 8.0f}, kShed, "Wall");
    block(l, "GarageRight", garage, {3.2f, 1.1f, 0.0f}, {0.4f, 2.2f, 8.0f}, kShed, "Wall");
    block(l, "GarageBack", garage, {0.0f, 1.1f, -4.2f}, {6.8f, 2.2f, 0.4f}, kShed, "Wall");

    Object* door = l.node("Door", garage);
    door->node().setLocalPosition({0.0f, 1.1f, 4.0f});
    // The trigger is 18 long and centred on the doorway at world z -26, so it covers z -35 to -17.
    // The car's start at -30.5 is already inside it.
    auto* zone = door->addComponent<BoxCollider>();
    zone->setSize({6.0f, 2.2f, 18.0f});
    zone->setTrigger(true);
    // Fits between the side walls, whose inner faces are 3.0 from the middle. The clip below finds
    // this node by the name Shutter, so the two names must stay the same.
    Object* shutter = block(l, "Shutter", door, {0.0f, 0.0f, 0.0f}, {6.0f, 2.2f, 0.2f}, kShutter, "Untagged");
    (void)shutter;
    Animation* anim = door->addComponent<Animation>();
    anim->playOnEnable = false;
    // The shutter rises 2.1 in 1.2 seconds from its place at the door's origin. Closed, it reaches
    // down to the ground, so the opening is 2.1 high.
    AnimationClip open;
    open.name = "ShutterOpen";
    open.tween(TweenProperty::Position, glm::vec4(0.0f), {0.0f, 2.1f, 0.0f, 0.0f}, 0.0f, 1.2f,
               Ease::InOutSine, "Shutter");
    anim->addClip(open);
    door->addComponent<Door>();
}

// The car faces +z: the body around the origin, the glass cabin above and slightly behind it, a
// strip across the tail. layOutCar gives the cabin a collider of the same size and offset, so a
// change of shape belongs in both places.
std::shared_ptr<Mesh> carBodyMesh() {
    MeshBuilder b;
    b.color(kCarPaint).box({1.8f, 0.55f, 4.0f}, 0.12f);
    b.transform(glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, -0.25f}))
        .color(kGlass)
        .box({1.5f, 0.5f, 2.0f}, 0.12f);
    b.transform(glm::translate(glm::mat4(1.0f), {0.0f, 0.42f, -1.9f}))
        .color(kCarPaint)
        .box({1.7f, 0.1f, 0.4f});
    return b.buildShared();
}

struct Car {
    Object* root;
    VehicleController2017* controller;
};

Car layOutCar(Layout& l, Object* arena, DriftManager& manager) {
    Object* car = l.node("Car", arena);
    car->setTag("Player");
    // The wheel nodes sit 0.1 lower, at 0.7, and a tyre of radius 0.35 then ends 0.35 above the
    // road, so the car begins by settling onto its suspension.
    car->node().setPosition(kCarStart);
    car->addComponent<BoxCollider>()->setSize({1.8f, 0.5f, 4.0f});
    Object* cabin = l.node("Cabin", car);
    cabin->node().setLocalPosition({0.0f, 0.5f, -0.25f});
    cabin->addComponent<BoxCollider>()->setSize({1.5f, 0.5f, 2.0f});
    Object* look = l.node("CarBody", car);
    look->addComponent<MeshRenderer>(carBodyMesh(), plain())->castsContactShadow = true;

    auto* controller = car->addComponent<VehicleController2017>();
    car->addComponent<VehicleAudio2017>();
    car->addComponent<DriftCollision>();

    MeshBuilder tyre;
    tyre.color(kTyre).cylinder(kWheelRadius, 0.3f, 16, 0.04f);
    const std::shared_ptr<Mesh> tyreMesh = tyre.buildShared();
    const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    // Indices 0 and 1 are the front pair and odd indices the right side, so 2 is the rear left
    // wheel at x -0.8, z -1.3. The front pair steers; the rear pair takes both the engine and the
    // handbrake.
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        Object* w = l.node(std::string("Wheel") + names[i], car);
        w->node().setLocalPosition({i % 2 ? 0.8f : -0.8f, -0.1f, front ? 1.3f : -1.3f});
        auto* wheel = w->addComponent<WheelCollider>();
        wheel->setRadius(kWheelRadius);
        wheel->setSuspensionDistance(0.3f);
        Object* model = l.node(std::string("Tyre") + names[i], car);
        model->addComponent<MeshRenderer>(tyreMesh, plain());
        VehicleWheel vw;
        vw.collider = wheel;
        vw.model = model;
        vw.steer = front;
        vw.motor = !front;
        vw.handbrake = !front;
        controller->wheels.push_back(vw);

        Object* skid = l.node(std::string("Skid") + names[i], car);
        auto* marks = skid->addComponent<SkidMarks>();
        marks->CorrespondingCollider = wheel;
        auto* smoke = skid->addComponent<ParticleSystem>();
        // At 30 puffs a second, each living 1.4 seconds, a wheel that smokes without a break has
        // about 42 in the air. They fade to nothing while growing, so none vanishes abruptly.
        smoke->rate = 30.0f;
        smoke->lifetime = 1.4f;
        smoke->startSize = 0.5f;
        smoke->endSize = 2.2f;
        smoke->startColor = {0.9f, 0.9f, 0.92f, 0.55f};
        smoke->endColor = {0.9f, 0.9f, 0.92f, 0.0f};
        smoke->velocity = {0.0f, 0.8f, 0.0f};
        smoke->velocitySpread = 0.6f;
        smoke->drag = 1.0f;
        // Playing all along; the skid marks switch its emission.
        smoke->play();
        smoke->setEmission(false);
        marks->smoke = smoke;
        // One wheel radius below the skid node, which is the tyre's contact height when that node
        // is at the hub. Emission starts off, so no mark is drawn before a skid.
        Object* trail = l.node("Trail", skid);
        trail->node().setLocalPosition({0.0f, -kWheelRadius, 0.0f});
        auto* marksTrail = trail->addComponent<TrailRenderer>();
        marksTrail->lifetime = 6.0f;
        marksTrail->setEmitting(false);
        marks->skidMarkTemplate = marksTrail;
    }
    auto* body = car->addComponent<RigidBody>();
    body->setMass(1200.0f);
    body->setDrag(0.05f);
    body->setCenterOfMass({0.0f, -0.2f, 0.0f});

    Object* spot = l.node("RaycastSpot", car);
    spot->node().setLocalPosition({0.0f, 0.0f, 0.0f});
    manager.raycastSpot = spot;
    return {car, controller};
}

void layOutCamera(Layout& l, Object* car) {
    Object* camera = l.node("MainCamera");
    // Starts at (0, 10.8, -44.5), already behind and above the car. The line of sight passes the
    // garage's back wall at a height of about 3.4, well over its 2.2.
    camera->node().setPosition(kCarStart + kCameraOffset);
    camera->node().lookAt(kCarStart);
    Camera* c = camera->addComponent<Camera>();
    c->fieldOfView = 55.0f;
    c->clearColor = {0.56f, 0.74f, 0.9f, 1.0f};
    camera->addComponent<CameraFollow>()->carTransform = car;

    Object* sun = l.node("Sun");
    sun->node().setEulerAngles({55.0f, -35.0f, 0.0f});
    sun->addComponent<Light>();
}

// The total under the counters along the top, the running drift's panel
// under it, the heat bar and the start-delay bar.
void layOutDriftPanel(Layout& l, Object* canvas, DriftManager& m) {
    using namespace palette;
    const glm::vec2 top{0.5f, 0.0f};
    const glm::vec2 mid{0.5f, 0.5f};
    Object* total =
        &l.panel("TotalPill", canvas, top, {0.0f, 250.0f}, {420.0f, 92.0f}, kScorePanel, 46.0f)->object();
    l.label("TotalCaption", total, {0.0f, 0.5f}, {80.0f, 0.0f}, {130.0f, 80.0f}, 40.0f, kGold)
        ->setText("TOTAL");
    m.totalDriftScoreText = l.label("totalDriftScoreText", total, mid, {55.0f, 0.0f}, {270.0f, 80.0f}, 52.0f,
                                    kWhite, TextAlign::Right);

    // This panel, the hot badge and the delay bar are made hidden, and the manager gets references
    // to them. They let touches through to whatever lies behind.
    Image* menu =
        l.panel("driftScoreMenu", canvas, top, {0.0f, 420.0f}, {640.0f, 190.0f}, kScorePanel, 40.0f, false);
    menu->raycastTarget = false;
    m.driftScoreMenu = &menu->object();
    l.label("DriftCaption", &menu->object(), top, {0.0f, 30.0f}, {600.0f, 50.0f}, 36.0f, kGold)
        ->setText("DRIFT");
    m.driftScoreText =
        l.label("driftScoreText", &menu->object(), mid, {-60.0f, 20.0f}, {400.0f, 120.0f}, 100.0f, kWhite);
    m.driftFactorText =
        l.label("driftFactorText", &menu->object(), mid, {220.0f, 20.0f}, {160.0f, 100.0f}, 64.0f, kOrange);

    Image* track = l.panel("healthSlider", canvas, top, {0.0f, 560.0f}, {600.0f, 36.0f},
                           {0.1f, 0.12f, 0.2f, 0.6f}, 18.0f);
    track->raycastTarget = false;
    Image* fill = l.panel("healthSliderImage", &track->object(), {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 36.0f},
                          kGreen, 18.0f);
    fill->raycastTarget = false;
    UiRect* fillRect = fill->object().getComponent<UiRect>();
    // Anchored to the bar's left end with full height and no width. The slider widens this rect,
    // and the pivot on the left edge makes it grow to the right.
    fillRect->setPivot({0.0f, 0.5f}).stretch({0.0f, 0.0f}, {0.0f, 1.0f});
    Slider* heat = track->object().addComponent<Slider>();
    heat->interactable = false;
    heat->fillRect = fillRect;
    m.healthSlider = heat;
    m.healthSliderImage = fill;
    Image* hot = l.panel("damageIcon", canvas, top, {380.0f, 560.0f}, {150.0f, 56.0f}, kRed, 28.0f, false);
    hot->raycastTarget = false;
    l.label("DamageTxt", &hot->object(), mid, {0.0f, 0.0f}, {150.0f, 56.0f}, 32.0f, kWhite)->setText("HOT");
    m.damageIcon = &hot->object();

    Image* delay =
        l.panel("delaySliderImage", canvas, top, {0.0f, 620.0f}, {600.0f, 24.0f}, kOrange, 12.0f, false);
    delay->fillMethod = FillMethod::Horizontal;
    delay->raycastTarget = false;
    m.delaySliderImage = delay;
}

void layOutTouchControls(Layout& l, Object* canvas, VehicleController2017& car) {
    using namespace palette;
    const glm::vec2 size{190.0f, 190.0f};
    const glm::vec4 tint{1.0f, 1.0f, 1.0f, 0.35f};
    // The buttons below have empty click actions. This component is given the buttons themselves
    // and the car instead, and connects the two.
    auto* controls = l.node("TouchControls", canvas)->addComponent<VehicleTouchControls>();
    controls->vehicle = &car;
    controls->steerLeft =
        l.button("SteerLeft", canvas, {0.0f, 1.0f}, {130.0f, -160.0f}, size, tint, Icon::Back, "", {});
    Button* right =
        l.button("SteerRight", canvas, {0.0f, 1.0f}, {350.0f, -160.0f}, size, tint, Icon::Back, "", {});
    // The same icon as for the left, turned half round. The child is found by the button's name
    // plus Icon, so renaming the button means changing this lookup too.
    right->object().findChild("SteerRightIcon")->node().setLocalEulerAngles({0.0f, 0.0f, 180.0f});
    controls->steerRight = right;
    Button* go =
        l.button("Throttle", canvas, {1.0f, 1.0f}, {-130.0f, -300.0f}, size, tint, Icon::Arrow, "", {});
    go->object().findChild("ThrottleIcon")->node().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    controls->throttle = go;
    Button* brake =
        l.button("Brake", canvas, {1.0f, 1.0f}, {-350.0f, -160.0f}, size, tint, Icon::Arrow, "", {});
    brake->object().findChild("BrakeIcon")->node().setLocalEulerAngles({0.0f, 0.0f, 270.0f});
    controls->brake = brake;
    controls->handbrake = l.button("Handbrake", canvas, {1.0f, 1.0f}, {-130.0f, -90.0f}, {190.0f, 120.0f},
                                   {1.0f, 0.5f, 0.2f, 0.45f}, Icon::None, "DRIFT", {});
}

// The arena's mode switch: each press moves the drift score to the next mode
// and keeps it for the next visit.
class DriftModeSwitch final : public ComponentOf<DriftModeSwitch> {
public:
    Ref<DriftManager> manager;
    Ref<Label> caption;

    // With no manager nothing is changed or saved, so the caption and the stored mode stay in step
    // with the game.
    void Next() {
        if (!manager)
            return;
        // The remainder leads from the last mode back to the first: (3 + 1) % 4 = 0. It needs the
        // modes numbered 0 to 3 without gaps, and a fifth mode would be reached only with the 4
        // raised.
        const auto next = static_cast<DriftMode>((static_cast<int>(manager->driftMode) + 1) % 4);
        manager->SetDriftMode(next);
        SaveSystem::SetDriftMode(static_cast<int32_t>(next));
        if (caption)
            caption->setText(driftModeCaption(next));
        pulse(*this, HapticPulse::Medium);
    }
    unsigned phases() const override { return 0; }
};

} // namespace

DriftManager* layOutDriftArena(Layout& l, Object* canvas, DriftMode mode) {
    Object* arena = l.node("DriftArena");
    layOutGround(l, arena);
    layOutWalls(l, arena);
    layOutGarage(l, arena);

    auto* manager = l.node("DriftManager")->addComponent<DriftManager>();
    manager->driftMode = mode;
    manager->roadDetection = true;
    layOutDriftPanel(l, canvas, *manager);

    const Car car = layOutCar(l, arena, *manager);
    layOutCamera(l, car.root);
    layOutTouchControls(l, canvas, *car.controller);
    return manager;
}

const char* driftModeCaption(DriftMode mode) {
    switch (mode) {
    case DriftMode::Normal:
        return "NORMAL";
    case DriftMode::Power:
        return "POWER";
    case DriftMode::Delay:
        return "DELAY";
    case DriftMode::DelayPower:
        return "DELAY POWER";
    }
    // A value outside the four cases gets an empty caption instead of running off the end of the
    // function.
    return "";
}

void layOutDriftArenaWorld(Layout& l, WorldParts& w) {
    using namespace palette;
    const auto mode = static_cast<DriftMode>(SaveSystem::GetDriftMode());
    DriftManager* manager = layOutDriftArena(l, w.canvas, mode);
    UiController* ui = w.ui;
    l.button("CloseDriftArena", w.canvas, {0.0f, 0.0f}, {110.0f, 250.0f}, {130.0f, 130.0f}, kPill, Icon::Back,
             "", [ui] { ui->CloseDriftArena(); });
    // Switch and button refer to each other, so they are joined in two steps: the button's action
    // needs the switch to exist, and the caption label exists only once the button is made.
    auto* modeSwitch = l.node("DriftModeSwitch")->addComponent<DriftModeSwitch>();
    modeSwitch->manager = manager;
    Button* next =
        l.button("NextDriftMode", w.canvas, {1.0f, 0.0f}, {-180.0f, 250.0f}, {290.0f, 130.0f}, kPurple,
                 Icon::Gear, driftModeCaption(mode), [modeSwitch] { modeSwitch->Next(); });
    modeSwitch->caption = next->object().findChild("NextDriftModeTxt")->getComponent<Label>();
}

} // namespace tv
