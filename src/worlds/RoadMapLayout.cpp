/*
 * Builds the road-map world: the scene with its camera, path, car and templates, then the panels
 * laid over it. layOutRoadMap runs once per world and hands the parts to the UiController, but the
 * road itself stays empty until RoadMapBuilder::LayOutLevelPoints is called with a number of
 * points. That call makes the path from one pair of wave functions, stretches the scroll limit and
 * the ground to match, and copies the point template along the road by distance. roadFor and
 * LayOutLevelPoints both take the road's end from roadEndFor, which keeps the path, limits and
 * ground in agreement.
 */
#include "worlds/RoadMapLayout.h"

#include "common/Vocabulary.h"
#include "driving/EditorPathFolower.h"
#include "platform/bezier/BezierPath.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerSurface.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldAnchor.h"
#include "roadmap/MapMoover.h"
#include "roadmap/RM_LevelPoint.h"
#include "roadmap/RoadMapCarMoover.h"
#include "roadmap/RoadMapOffer.h"
#include "ui/NewLevelEffectModule.h"
#include "ui/UiController.h"
#include "worlds/RoadMapScenery.h"
#include "worlds/WorldLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tv {

namespace {

// The road starts inside the scroll limits, with room for the view; a road
// for more points than the first stretch holds runs on, and the scroll limit
// and the ground go with it.
constexpr float kRoadStartZ = 72.0f;
// In z, not in length along the road. With few points the road still runs to here, so the first
// stretch looks the same for any small count.
constexpr float kShortestRoadEndZ = 728.0f;
// Half the road's swing to either side; the second wave adds a quarter more.
constexpr float kSwing = 6.5f;
// Waves per unit of z: gentle, so the road never folds back on itself.
constexpr float kWave = 0.06f;
// Road left after the last point.
constexpr float kRoadTail = 24.0f;
// The scroll limit and the ground reach this far past the road's end.
constexpr float kScrollPastRoad = 2.0f;
constexpr float kGroundPastRoad = 122.0f;
constexpr float kGroundStartZ = -50.0f;
// Where an unstarred point's holder stands (a starred one sits at 0).
constexpr float kRaisedHolder = 0.35f;

// The road's x at a given z. Both sines are zero at kRoadStartZ, so the road starts on the centre
// line, and x stays within 1.3 * 6.5 = 8.45 to either side.
float swingAt(float z) {
    const float t = z - kRoadStartZ;
    return kSwing * (std::sin(kWave * t) + 0.3f * std::sin(2.1f * kWave * t));
}

// The derivative of swingAt, where 0.63 is 0.3 * 2.1 from the second wave. Change the two
// functions together: the road's length and its curve handles both rely on this slope.
float slopeAt(float z) {
    const float t = z - kRoadStartZ;
    return kSwing * kWave * (std::cos(kWave * t) + 0.63f * std::cos(2.1f * kWave * t));
}

// The z where the road has the length the points need.
float roadEndFor(int32_t pointCount) {
    // The last of n points lies n - 1 spacings after the first. The max keeps a count of zero from
    // shortening the road below the first point and the tail.
    const float needed = RoadMapBuilder::kFirstPoint +
                         RoadMapBuilder::kPointSpacing * static_cast<float>(std::max(pointCount - 1, 0)) +
                         kRoadTail;
    constexpr float kStep = 0.25f;
    float length = 0.0f, z = kRoadStartZ;
    // Sums the road's length in small steps of z, each counted as step * sqrt(1 + slope squared).
    // At the start the slope is about 0.64, so a step of 0.25 in z adds about 0.30 of road. Both
    // conditions must be met, so a short road ends at 728 exactly and a longer one passes the
    // needed length by less than one step.
    while (length < needed || z < kShortestRoadEndZ) {
        length += kStep * std::sqrt(1.0f + slopeAt(z) * slopeAt(z));
        z += kStep;
    }
    return z;
}

// Puts the same prefix on each descendant, without piling up the levels between: Star0 under
// Holder in the fourth point becomes LevelPoint_3_Star0. The names then differ from point to
// point. The root itself is not renamed, so the caller does that.
void renameTree(Object& o, const std::string& prefix) {
    for (Node* child : o.node().children()) {
        Object& c = child->object();
        c.setName(prefix + "_" + c.name());
        renameTree(c, prefix);
    }
}

Object* child(Prefab& p, Object& parent, const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
    Object* o = p.createObject(name, &parent.node());
    o->node().setLocalPosition(at);
    return o;
}

MeshRenderer* addMesh(Object& o, std::shared_ptr<Mesh> mesh) {
    return o.addComponent<MeshRenderer>(std::move(mesh), Material::make(glm::vec4(1.0f), "RoadMapPoint"));
}

Animation* addClip(Object& o, AnimationClip clip) {
    Animation* animation = o.addComponent<Animation>();
    // Played by the celebration only, never on showing.
    animation->playOnEnable = false;
    animation->addClip(std::move(clip));
    return animation;
}

// Makes the offer that each level point refers to. The chest and its trigger box belong to the
// root, while the badge is a piece of interface held above it by a WorldAnchor.
std::shared_ptr<Prefab> buildOfferTemplate() {
    using namespace palette;
    auto prefab = std::make_shared<Prefab>("RoadMapOffer");
    Prefab& p = *prefab;
    Object& root = p.root();
    root.setTag(tag::kMapRewardOffer);
    auto* zone = root.addComponent<BoxCollider>();
    zone->setSize({2.4f, 3.2f, 2.2f});
    zone->setCenter({0.0f, 1.3f, 0.0f});
    zone->setTrigger(true);
    // A tap acts on objects that carry a level point, so the offer carries
    // one of its own; it is never numbered or shown.
    root.addComponent<RM_LevelPoint>();
    auto& offer = *root.addComponent<RoadMapOffer>();
    addMesh(root, point_meshes::offerChest());

    Object& badge = *child(p, root, "RoadMapOfferBadge");
    badge.addComponent<WorldAnchor>()->worldOffset = {0.0f, 2.6f, 0.0f};
    badge.addComponent<UiRect>()->sizeDelta = {250.0f, 100.0f};
    auto& picture = *badge.addComponent<Image>();
    picture.color = kWhite;
    picture.sprite = {Icon::None, 0, 58.0f, kOrange};
    // Presses pass to the map, which finds the offer by its ray.
    picture.raycastTarget = false;
    offer.spriteRenderer = &picture;
    Object& cameraIcon = *child(p, badge, "RoadMapOfferIcon");
    cameraIcon.addComponent<UiRect>()->place({0.0f, 0.5f}, {50.0f, 0.0f}, {72.0f, 72.0f});
    auto& icon = *cameraIcon.addComponent<Image>();
    icon.sprite.icon = Icon::VideoCamera;
    icon.raycastTarget = false;
    // Four price pills share one left edge, because the centre moves by half the width: 94 + 55 =
    // 149 for the 110 wide one, 94 + 85 = 179 for the 170 wide one. They lie on top of each other,
    // so only one should be visible at a time.
    for (int i = 0; i < 4; ++i) {
        Object& layout = *child(p, badge, "RoadMapOfferCost" + std::to_string(i));
        const float width = 110.0f + 20.0f * static_cast<float>(i);
        layout.addComponent<UiRect>()->place({0.0f, 0.5f}, {94.0f + width * 0.5f, 0.0f}, {width, 70.0f});
        auto& pill = *layout.addComponent<Image>();
        // Only the colour is darkened. Scaling the whole vec4 would make the pill see-through as
        // well.
        pill.color = glm::vec4(glm::vec3(kOrange) * 0.8f, 1.0f);
        pill.sprite.cornerRadius = 35.0f;
        pill.raycastTarget = false;
        Object& text = *child(p, layout, "RoadMapOfferCostTxt" + std::to_string(i));
        text.addComponent<UiRect>()->stretch();
        auto& label = *text.addComponent<Label>();
        label.fontSize = 44.0f;
        label.color = kWhite;
        // The two lists run in step: label i sits inside pill i, so one index serves for both the
        // text and the object to show.
        offer.CostText.emplace_back(&label);
        offer.CostTextObjects.emplace_back(&layout);
    }
    offer.ParentObject = &root;
    return prefab;
}

// Makes the template that LayOutLevelPoints copies. What rises and sinks with the point's state
// hangs under Holder, while the trigger box and the offer's place belong to the root and stay at
// road height.
std::shared_ptr<Prefab> buildPointTemplate(const std::shared_ptr<Prefab>& offerTemplate) {
    auto prefab = std::make_shared<Prefab>("LevelPoint");
    Prefab& p = *prefab;
    Object& root = p.root();
    root.setTag(tag::kMapLevelPoint);
    // A trigger, so that the road-map car drives through the points.
    auto* zone = root.addComponent<BoxCollider>();
    zone->setSize({4.6f, 3.4f, 4.6f});
    zone->setCenter({0.0f, 1.2f, 0.3f});
    zone->setTrigger(true);
    // Left without a path here. LayOutLevelPoints fills in the path and the distance for each
    // copy.
    root.addComponent<EditorPathFolower>();
    auto& point = *root.addComponent<RM_LevelPoint>();
    point.editorPathFolower = root.getComponent<EditorPathFolower>();

    Object& holder = *child(p, root, "Holder", {0.0f, kRaisedHolder, 0.0f});
    point.Holder = &holder;
    addMesh(*child(p, holder, "Plinth"), point_meshes::plinth());

    Object& unlock = *child(p, holder, "Unlock");
    addMesh(unlock, point_meshes::unlockedTop());
    AnimationClip pop;
    pop.name = "UnlockAnim";
    // The cap grows from 0.6 past its full size to 1.15 and settles at 1, which must stay the last
    // key, or the cap would be left at the wrong size after playing.
    pop.key(TweenProperty::Scale, 0.0f, glm::vec4(0.6f))
        .key(TweenProperty::Scale, 0.2f, glm::vec4(1.15f), Ease::OutQuad);
    pop.key(TweenProperty::Scale, 0.35f, glm::vec4(1.0f), Ease::InOutSine);
    point.UnlockAnim = addClip(unlock, pop);
    point.Unlock = &unlock;

    Object& lock = *child(p, holder, "Lock");
    addMesh(lock, point_meshes::lockedTop());
    AnimationClip shake;
    shake.name = "LockAnim";
    const float tilts[] = {0.0f, -9.0f, 9.0f, -7.0f, 7.0f, -4.0f, 0.0f};
    // Seven keys 0.07 s apart, so the shake lasts 0.42 s. The tilt about z dies down from 9 to 4
    // degrees, and the first and last keys are 0, so the lock begins and ends upright.
    for (int i = 0; i < 7; ++i)
        shake.key(TweenProperty::Rotation, 0.07f * static_cast<float>(i), {0.0f, 0.0f, tilts[i], 0.0f},
                  Ease::InOutSine);
    point.LockAnim = addClip(lock, shake);
    point.Lock = &lock;

    Object& select = *child(p, holder, "Select");
    addMesh(select, point_meshes::ring());
    AnimationClip glow;
    glow.name = "SelectAnim";
    glow.key(TweenProperty::Scale, 0.0f, glm::vec4(1.0f))
        .key(TweenProperty::Scale, 0.18f, glm::vec4(1.25f), Ease::OutQuad);
    glow.key(TweenProperty::Scale, 0.4f, glm::vec4(1.0f), Ease::InOutSine);
    point.SelectAnim = addClip(select, glow);
    point.Select = &select;

    Object& current = *child(p, holder, "Current", {0.0f, 2.6f, 0.0f});
    addMesh(current, point_meshes::currentPin());
    AnimationClip bob;
    bob.name = "CurrentBob";
    bob.loop = true;
    // The first and last keys repeat the height the pin is placed at, 2.6, so the loop closes
    // without a jump. Moving the pin means changing all three places.
    bob.key(TweenProperty::Position, 0.0f, {0.0f, 2.6f, 0.0f, 0.0f})
        .key(TweenProperty::Position, 0.5f, {0.0f, 3.3f, 0.0f, 0.0f}, Ease::InOutSine)
        .key(TweenProperty::Position, 1.0f, {0.0f, 2.6f, 0.0f, 0.0f}, Ease::InOutSine);
    addClip(current, bob);
    current.setActive(false);
    point.Current = &current;

    for (int i = 0; i < 3; ++i) {
        Object& star = *child(p, holder, "Star" + std::to_string(i), point_meshes::starPlace(i));
        addMesh(star, point_meshes::star());
        // Shown by the point's unlocked look, one per stored star.
        star.setActive(false);
        point.Stars.emplace_back(&star);
    }

    // Hangs under Holder, so the number moves with the plinth when the holder is raised or
    // lowered.
    Object& number = *child(p, holder, "LvlTxt", {0.0f, 0.45f, -0.2f});
    number.addComponent<WorldAnchor>();
    number.addComponent<UiRect>()->sizeDelta = {170.0f, 110.0f};
    auto& label = *number.addComponent<Label>();
    label.fontSize = 84.0f;
    label.color = palette::kWhite;
    point.LvlTxt = &label;

    // A child of the root and not of Holder, so the offer's place does not shift with the plinth.
    // It stays at the root's origin until LayOutLevelPoints moves it beside the road.
    point.AdsOfferPosition = child(p, root, "AdsOfferPosition");
    // This points into the offer prefab without owning it. The prefab must outlive the point
    // template, which is why the builder keeps both.
    point.AdsOffer = &offerTemplate->root();
    return prefab;
}

// Creates the map's 3D parts and links them to each other, then hands the four that the interface
// drives to the UiController. The path is still empty and no level points exist when this returns.
void layOutMapScene(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    Object* sun = l.node("RoadMapLight");
    sun->node().setEulerAngles({55.0f, 25.0f, 0.0f});
    Light* light = sun->addComponent<Light>();
    light->intensity = 0.85f;
    light->ambientSky = {0.72f, 0.76f, 0.84f};

    // The meadow the road-map car stands on.
    Object* ground = l.node("RoadMapGround");
    // The box is 2 high and centred at -1, so its top lies at y = 0, the height the points are set
    // at. In z it runs from -50 to 728 + 122 = 850, which gives a length of 900 and a centre at
    // 400. LayOutLevelPoints repeats this sum with the real end of the road, so keep the two
    // alike.
    ground->node().setPosition({0.0f, -1.0f, (kGroundStartZ + kShortestRoadEndZ + kGroundPastRoad) * 0.5f});
    ground->addComponent<BoxCollider>()->setSize(
        {200.0f, 2.0f, kShortestRoadEndZ + kGroundPastRoad - kGroundStartZ});

    Object* rig = l.node("CameraFollower");
    Object* eye = l.node("MapCamera", rig);
    // The view drops 40 over a run of 31 + 4 = 35, about 49 degrees below the horizon. The eye is
    // a child of the rig, so sliding the rig scrolls the map without changing this angle.
    eye->node().setLocalPosition({0.0f, 40.0f, -31.0f});
    eye->node().lookAt({0.0f, 0.0f, 4.0f});
    Camera* camera = eye->addComponent<Camera>();
    camera->fieldOfView = 40.0f;
    camera->farClip = 400.0f;
    camera->clearColor = {0.55f, 0.78f, 0.95f, 1.0f};
    Object* target = l.node("CameraMovePoint");

    Object* pathObject = l.node("RoadMapPath");
    auto* path = pathObject->addComponent<BezierPathComponent>();

    Object* car = l.node("RoadMapCar");
    l.node("RoadMapCarSeat", car);
    Object* marker = l.node("RoadMapCarMarker");
    // A child of the marker, so it goes wherever the marker goes and can still be turned on its
    // own.
    Object* heading = l.node("RoadMapCarHeading", marker);
    Object* stop = l.node("RoadMapCarStop");

    Object* moverObject = l.node("MapMoover");
    MapMoover* moover = moverObject->addComponent<MapMoover>();
    moover->CameraFollower = rig;
    moover->CameraMovePoint = target;
    moover->mainCamera = camera;
    moover->roadMapCar = car;
    moover->CameraSpeed = 6.0f;
    moover->uiController = &ui;
    // The map takes the presses no control takes.
    auto* surface = moverObject->addComponent<PointerSurface>();
    // The handlers keep a Ref and test it on each event, so a press that arrives once the mover is
    // gone does nothing.
    const Ref<MapMoover> m(moover);
    surface->downHandler = [m](const PointerEvent&) {
        if (m)
            m->OnPointerDown();
    };
    surface->dragHandler = [m](const PointerEvent&) {
        if (m)
            m->OnDrag();
    };
    surface->upHandler = [m](const PointerEvent&) {
        if (m)
            m->OnPointerUp();
    };

    RoadMapCarMoover* driver = l.node("RoadMapCarMoover")->addComponent<RoadMapCarMoover>();
    driver->mapMoover = moover;
    driver->roadMapPath = path;
    driver->CarTransform = car;
    driver->CarMoover = marker;
    driver->CarRotateTransform = heading;
    driver->CarMovePoint = stop;
    driver->DistanceToStop = 6.0f;
    driver->EffectAcceleration = 0.006f;
    driver->EffectBrakes = 0.0077f;

    auto* drop = l.node("NewLevelEffectModule")->addComponent<NewLevelEffectModule>();
    drop->Speed = 0.05f;

    auto* builder = l.node("RoadMapBuilder")->addComponent<RoadMapBuilder>();
    builder->roadMapPath = path;
    builder->SceneryParent = l.node("RoadMapScenery");
    builder->PointsParent = l.node("RoadMapPoints");
    builder->mapMoover = moover;
    builder->Ground = ground;
    // The offer template has to come first, because the point template stores a pointer to its
    // root.
    builder->offerTemplate = buildOfferTemplate();
    builder->pointTemplate = buildPointTemplate(builder->offerTemplate);

    ui.roadMapPoints = builder;
    ui.mapMoover = moover;
    ui.roadMapCarMoover = driver;
    ui.newLevelEffectModule = drop;
}

// Solid bands behind the counters and the star total along the top, and
// behind the menu and garage controls along the bottom, drawn before the
// interface so the map's points scroll underneath them.
void layOutHudBars(Layout& l) {
    Object* bars = l.node("RoadMapHudBars");
    bars->addComponent<Canvas>()->sortOrder = -1;
    const glm::vec4 band{0.12f, 0.15f, 0.26f, 1.0f};
    const glm::vec4 edge{0.27f, 0.33f, 0.5f, 1.0f};
    // A bar across the whole window: the anchors span x from 0 to 1 with no extra width, and both
    // y anchors sit on one edge. Each call passes the same value for edgeY and pivotY, which makes
    // the bar grow inwards from that edge.
    auto strip = [&](const std::string& name, float edgeY, float height, float pivotY,
                     const glm::vec4& colour) {
        Object* o = l.node(name, bars);
        UiRect* r = o->addComponent<UiRect>();
        r->anchorMin = {0.0f, edgeY};
        r->anchorMax = {1.0f, edgeY};
        r->pivot = {0.5f, pivotY};
        r->sizeDelta = {0.0f, height};
        r->anchoredPosition = {0.0f, 0.0f};
        o->addComponent<Image>()->color = colour;
    };
    // Each edge strip is 6 taller than its band and is laid first. The band then covers all but
    // those 6 pixels, which remain as a line along the inner side.
    strip("RoadMapTopBarEdge", 0.0f, 346.0f, 0.0f, edge);
    strip("RoadMapTopBar", 0.0f, 340.0f, 0.0f, band);
    strip("RoadMapBottomBarEdge", 1.0f, 276.0f, 1.0f, edge);
    strip("RoadMapBottomBar", 1.0f, 270.0f, 1.0f, band);
}

void layOutRoadMapPanel(Layout& l, WorldParts& w) {
    using namespace palette;
    // The button handlers below capture this bare pointer, so the UiController must live as long
    // as the buttons do. The menu and the level card do the same.
    UiController* ui = w.ui;
    layOutHudBars(l);
    // A plain node without the shade that the menu and the level card are given, so the map stays
    // in clear view behind these controls.
    Object* panel = l.node("RoadMap", w.canvas);
    ui->RoadMap = panel;
    layOutGlobalStars(l, *ui, panel, {0.5f, 0.0f}, {0.0f, 262.0f});
    const glm::vec2 bottom{0.5f, 1.0f};
    l.button("SetMainMenu", panel, bottom, {-300.0f, -150.0f}, {300.0f, 150.0f}, kBlue, Icon::Home, "Menu",
             [ui] {
                 ui->SetRoadMap(false);
                 ui->SetMainMenu(true);
             });
    l.button("OpenGarrageMenu", panel, bottom, {300.0f, -150.0f}, {300.0f, 150.0f}, kOrange,
             Icon::CarSilhouette, "Garage", [ui] { ui->OpenGarrageMenu(); });
}

// The main menu's controls over the map, with the way back to it.
void layOutMenuOverMap(Layout& l, WorldParts& w) {
    using namespace palette;
    UiController* ui = w.ui;
    Object* menu = l.screen("Mainmenu", w.canvas, kShade, false);
    ui->Mainmenu = menu;
    l.label("GameTitle", menu, {0.5f, 0.0f}, {0.0f, 420.0f}, {900.0f, 150.0f}, 120.0f, kWhite)
        ->setText("TARVELLO");
    l.label("GameMotto", menu, {0.5f, 0.0f}, {0.0f, 520.0f}, {900.0f, 60.0f}, 44.0f,
            {1.0f, 1.0f, 1.0f, 0.85f})
        ->setText("Bend the route. Park the car.");
    const glm::vec2 bottom{0.5f, 1.0f};
    l.button("Play", menu, bottom, {0.0f, -560.0f}, {640.0f, 200.0f}, kGreen, Icon::Play, "PLAY",
             [ui] { ui->Play(); });
    l.button("SetRoadMap", menu, bottom, {-170.0f, -330.0f}, {300.0f, 150.0f}, kBlue, Icon::Star, "Map",
             [ui] {
                 // The reverse of the Menu button on the map panel: one of the two is switched off
                 // before the other is switched on.
                 ui->SetMainMenu(false);
                 ui->SetRoadMap(true);
             });
    l.button("OpenGarrageMenu", menu, bottom, {170.0f, -330.0f}, {300.0f, 150.0f}, kOrange,
             Icon::CarSilhouette, "Garage", [ui] { ui->OpenGarrageMenu(); });
    l.menuSwitch("SetHaptic", menu, {110.0f, 250.0f}, Icon::Hand, "HapticsOffMark", ui->HapticsOffMark,
                 [ui] { ui->SetHaptic(); });
}

// Lays out the card shown for a level. Texts that depend on the level are left empty here, and
// their labels are stored in the UiController to be filled in later.
void layOutLevelCard(Layout& l, WorldParts& w) {
    using namespace palette;
    UiController* ui = w.ui;
    Object* panel = l.screen("LevelCardMenu", w.canvas, kShade, false);
    ui->LevelCardMenu = panel;
    Object* card =
        &l.panel("LevelCard", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1120.0f}, kCard, 60.0f)->object();
    const glm::vec2 top{0.5f, 0.0f};
    ui->levelCardMenu_LevelTxt =
        l.label("levelCardMenu_LevelTxt", card, top, {0.0f, 120.0f}, {800.0f, 120.0f}, 100.0f, kInk);
    l.button("SetLevelCardMenu", card, {1.0f, 0.0f}, {-20.0f, 20.0f}, {120.0f, 120.0f}, kRed, Icon::Cross, "",
             [ui] { ui->SetLevelCardMenu(false); });

    // Offsets count downwards from the card's top, so the middle star, at 280, stands 30 higher
    // than its neighbours. It is also the largest.
    const glm::vec2 starAt[] = {{-200.0f, 310.0f}, {0.0f, 280.0f}, {200.0f, 310.0f}};
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 190.0f : 160.0f;
        l.icon("LevelCardStarSlot" + std::to_string(i), card, top, starAt[i], size, Icon::Star,
               {0.84f, 0.87f, 0.93f, 1.0f});
        // The gold star has the place and size of the grey slot laid just before it, so hiding the
        // gold one uncovers the slot. Only gold stars enter the list, from left to right. The list
        // is appended to, so laying out the card twice for one controller would leave six entries.
        ui->levelCardMenu_Stars.emplace_back(
            &l.icon("levelCardMenu_Stars" + std::to_string(i), card, top, starAt[i], size, Icon::Star, kGold)
                 ->object());
    }

    Image* info = l.panel("LevelCardInfo", card, top, {0.0f, 560.0f}, {780.0f, 250.0f},
                          {0.92f, 0.94f, 0.99f, 1.0f}, 40.0f);
    Object* rows = &info->object();
    l.label("LevelCardTimeCaption", rows, {0.0f, 0.0f}, {250.0f, 65.0f}, {400.0f, 80.0f}, 50.0f, kGrey,
            TextAlign::Left)
        ->setText("TIME");
    // Values are anchored to the right edge and captions to the left. A width of 260 centred at
    // -170 ends 40 short of the edge, and the captions, 400 wide and centred at 250, start 50 in.
    ui->levelCardMenu_TimerTxt =
        l.label("levelCardMenu_TimerTxt", rows, {1.0f, 0.0f}, {-170.0f, 65.0f}, {260.0f, 90.0f}, 64.0f, kInk);
    l.label("LevelCardCarsCaption", rows, {0.0f, 0.0f}, {250.0f, 180.0f}, {400.0f, 80.0f}, 50.0f, kGrey,
            TextAlign::Left)
        ->setText("CARS");
    l.icon("LevelCardCarsIcon", rows, {0.0f, 0.0f}, {270.0f, 180.0f}, 90.0f, Icon::CarSilhouette, kBlue);
    ui->levelCardMenu_TargetPakringTxt = l.label("levelCardMenu_TargetPakringTxt", rows, {1.0f, 0.0f},
                                                 {-170.0f, 180.0f}, {260.0f, 90.0f}, 64.0f, kInk);

    ui->levelCardMenu_BeatLessText =
        l.label("levelCardMenu_BeatLessText", card, top, {0.0f, 760.0f}, {820.0f, 90.0f}, 48.0f, kInk);
    l.button("PlayLevel", card, {0.5f, 1.0f}, {0.0f, -140.0f}, {600.0f, 180.0f}, kGreen, Icon::Play, "PLAY",
             [ui] { ui->PlayLevel(); });
}

} // namespace

// Turns the wave into a chain of cubic Bezier pieces, three new points per piece after the first
// anchor. The shortest road covers 656 in z, which makes 164 pieces and 493 points. The result is
// empty if BezierPath::create refuses the points.
std::optional<BezierPath> roadFor(int32_t pointCount) {
    const float end = roadEndFor(pointCount);
    // Anchors close enough for the cubic pieces to follow the waves.
    const float step = std::min(4.0f, 0.8f / kWave);
    std::vector<glm::vec3> points;
    auto at = [](float z) { return glm::vec3(swingAt(z), 0.0f, z); };
    auto tangent = [](float z) { return glm::vec3(slopeAt(z), 0.0f, 1.0f); };
    float z = kRoadStartZ;
    points.push_back(at(z));
    // The small margin keeps rounding from adding a last piece of almost no length. The min below
    // shortens the final piece so that it lands on the end.
    while (z < end - 1e-3f) {
        const float next = std::min(z + step, end);
        // A cubic piece matches the slope at its ends when its handles lie a third of the way
        // along the tangents. The first piece runs from z 72 to 76, so h is 1.33 and the first
        // handle lies at about x 0.85, z 73.33. Neighbouring pieces use the same tangent at their
        // shared anchor, so the road has no kinks.
        const float h = (next - z) / 3.0f;
        points.push_back(at(z) + tangent(z) * h);
        points.push_back(at(next) - tangent(next) * h);
        points.push_back(at(next));
        z = next;
    }
    return BezierPath::create(std::move(points));
}

// Lays the whole road afresh for the given count and returns one link per point, in road order.
// The path must be set before the scenery, the points and the gate, since they all read it. A
// count below one, or a missing world, path or template, returns an empty list before anything is
// touched, so an earlier layout stays standing.
std::vector<LevelPointLink*> RoadMapBuilder::LayOutLevelPoints(int32_t count) {
    std::vector<LevelPointLink*> out;
    World* w = world();
    if (!w || !roadMapPath || !pointTemplate || count < 1)
        return out;
    // Clears what an earlier call laid out, so that points and scenery do not pile up when the
    // count changes.
    for (const Ref<Object>& parent : {PointsParent, SceneryParent})
        if (parent)
            for (Node* old : parent->node().children())
                w->destroy(&old->object());
    if (std::optional<BezierPath> road = roadFor(count)) {
        // If no road could be made, the component keeps the path it had.
        roadMapPath->setPath(std::move(*road));
        roadMapPath->rebuild();
    }
    const float end = roadEndFor(count);
    if (mapMoover)
        mapMoover->MaxZ = end + kScrollPastRoad;
    // Same sum as in layOutMapScene, now with the real end, so the ground reaches as far past a
    // long road as past the shortest one.
    if (Ground)
        if (auto* box = Ground->getComponent<BoxCollider>()) {
            const float to = end + kGroundPastRoad;
            box->setSize({200.0f, 2.0f, to - kGroundStartZ});
            Ground->node().setPosition({0.0f, -1.0f, (kGroundStartZ + to) * 0.5f});
        }
    if (SceneryParent)
        layOutScenery(*w, *SceneryParent, sampleRoad(*roadMapPath, 0.75f));

    // Points are spaced by distance along the road and not by z, so the gaps measured along the
    // road stay equal through the bends. Names count from 0.
    for (int32_t i = 0; i < count; ++i) {
        const float distance = kFirstPoint + kPointSpacing * static_cast<float>(i);
        Object* o = w->instantiate(pointTemplate->root(), PointsParent ? &PointsParent->node() : nullptr);
        const std::string name = "LevelPoint_" + std::to_string(i);
        o->setName(name);
        renameTree(*o, name);
        glm::vec3 at = roadMapPath->pointAtDistance(distance, EndOfPath::Stop);
        at.y = 0.0f;
        o->node().setPosition(at);
        // Used without a check below, so any point template must carry an RM_LevelPoint on its
        // root, as buildPointTemplate's does.
        auto* point = o->getComponent<RM_LevelPoint>();
        if (EditorPathFolower* marker = point->editorPathFolower.get()) {
            marker->Path = roadMapPath;
            marker->Position = distance;
        }
        // The offer stands beside the road, on the side towards the middle of the view.
        if (Object* beside = point->AdsOfferPosition.get()) {
            const glm::vec3 dir = roadMapPath->directionAtDistance(distance, EndOfPath::Stop);
            // The road's direction turned a quarter in the ground plane: a road heading along +z
            // gives +x. If the direction has no horizontal part there is nothing to normalize, and
            // plain +x stands in.
            glm::vec3 right(dir.z, 0.0f, -dir.x);
            right = glm::length(right) > 1e-6f ? glm::normalize(right) : glm::vec3(1.0f, 0.0f, 0.0f);
            // The side farther from the neighbouring points, so the chest
            // stands clear of them (and of the car driving on), then the one
            // towards the middle of the view.
            auto clearance = [&](float side) {
                const glm::vec3 spot = at + right * side * 4.4f;
                float nearest = std::numeric_limits<float>::max();
                // Neighbours are looked up by distance, so the first and last points are measured
                // against the road there too, even where no point stands. Distances past either
                // end stop at the end.
                for (const float d : {distance - kPointSpacing, distance + kPointSpacing}) {
                    glm::vec3 n = roadMapPath->pointAtDistance(d, EndOfPath::Stop);
                    n.y = 0.0f;
                    nearest = std::min(nearest, glm::length(n - spot));
                }
                return nearest;
            };
            // Picks the side that brings the chest nearer to x = 0. With the point at x = 6 and
            // right along +x, the choices are 10.4 and 1.6, so the result is -1. A tie also gives
            // -1.
            const float towardsMiddle =
                std::abs(at.x + right.x * 4.4f) < std::abs(at.x - right.x * 4.4f) ? 1.0f : -1.0f;
            const float a = clearance(towardsMiddle), b = clearance(-towardsMiddle);
            // The outer side wins only if it is clearer by more than 1 unit. Clearances of 7
            // towards the middle and 7.8 away from it keep the middle side, while 7 and 8.5
            // switch.
            const float side = b > a + 1.0f ? -towardsMiddle : towardsMiddle;
            // The offset was worked out in world axes but is set as a local one. The two agree
            // because the copy is only moved and never turned here, so turning points along the
            // road would need a conversion.
            beside->node().setLocalPosition(right * side * 4.4f);
        }
        out.push_back(point);
    }
    // The road ends at a chequered gate past the last point.
    if (SceneryParent) {
        // A distance along the road, unlike the outer end, which is a z. The gate stands 0.6 of a
        // spacing after the last point, and this has to fit into kRoadTail, or the lookup would
        // stop at the road's end.
        const float end = kFirstPoint + kPointSpacing * (static_cast<float>(count - 1) + 0.6f);
        Object* gate = w->createObject("RoadMapFinish", &SceneryParent->node());
        glm::vec3 at = roadMapPath->pointAtDistance(end, EndOfPath::Stop);
        at.y = 0.0f;
        const glm::vec3 dir = roadMapPath->directionAtDistance(end, EndOfPath::Stop);
        gate->node().setPosition(at);
        // The yaw that turns the gate's +z along the road: 0 degrees for a road heading to +z, 90
        // for one heading to +x.
        gate->node().setEulerAngles({0.0f, glm::degrees(std::atan2(dir.x, dir.z)), 0.0f});
        gate->addComponent<MeshRenderer>(point_meshes::finishGate(),
                                         Material::make(glm::vec4(1.0f), "Finish"));
    }
    return out;
}

// Lays the star total's pill under any parent and stores its three labels in the UiController. The
// controller has one slot for each, so a second call would replace the labels of the first.
void layOutGlobalStars(Layout& l, UiController& ui, Object* parent, glm::vec2 anchor, glm::vec2 position) {
    using namespace palette;
    Object* pill =
        &l.panel("GlobalStarsPill", parent, anchor, position, {380.0f, 100.0f}, kPill, 50.0f)->object();
    // Presses on the pill go through to whatever lies beneath it, so a drag of the map can begin
    // there.
    pill->getComponent<Image>()->raycastTarget = false;
    l.icon("GlobalStarsIcon", pill, {0.0f, 0.5f}, {56.0f, 0.0f}, 92.0f, Icon::Star, kGold);
    // Longer totals get a little more room and a smaller face.
    ui.GlobalStarsText1 =
        l.label("GlobalStarsText1", pill, {0.5f, 0.5f}, {40.0f, 0.0f}, {260.0f, 90.0f}, 56.0f, kWhite);
    // Each wider label is also shifted right, which keeps the left edges almost level: 40 - 130 =
    // -90, 44 - 135 = -91, 48 - 140 = -92. The extra room is thus gained on the right, away from
    // the star. The three overlap, so one at a time should carry the total.
    ui.GlobalStarsText10 =
        l.label("GlobalStarsText10", pill, {0.5f, 0.5f}, {44.0f, 0.0f}, {270.0f, 90.0f}, 54.0f, kWhite);
    ui.GlobalStarsText100 =
        l.label("GlobalStarsText100", pill, {0.5f, 0.5f}, {48.0f, 0.0f}, {280.0f, 90.0f}, 50.0f, kWhite);
}

// The scene comes first and fills the UiController's map parts. The map panel, the menu and the
// level card then go under the world's canvas in that order.
void layOutRoadMap(Layout& l, WorldParts& w) {
    layOutMapScene(l, w);
    layOutRoadMapPanel(l, w);
    layOutMenuOverMap(l, w);
    layOutLevelCard(l, w);
}

} // namespace tv
