/*
 * Draws a single catalogue level as a still picture seen from straight above, with its routes,
 * player cars, hazards and a title laid over it. The command reads the catalogue, refuses a bad
 * level number, and hands a build callback to a helper that runs the application headless for a
 * moment and writes the screenshot. Inside that run the callback sets up camera and light first,
 * then instantiates the level and adds the overlays. Routes and hazards are each gathered into one
 * shared mesh builder, which has to be filled before it is turned into a scene object.
 */
#include "app/LevelRender.h"

#include "app/Application.h"
#include "driving/CarVisualController.h"
#include "levels/GameData.h"
#include "levels/HazardKinds.h"
#include "levels/LevelBuilder.h"
#include "levels/PlanMarks.h"
#include "platform/bezier/BezierPath.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldAnchor.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace tv {

namespace {

namespace fs = std::filesystem;

// One colour per move, in move order.
constexpr glm::vec4 kMoveColours[] = {{0.15f, 0.75f, 1.0f, 1.0f},  {1.0f, 0.85f, 0.1f, 1.0f},
                                      {0.45f, 0.95f, 0.35f, 1.0f}, {1.0f, 0.45f, 0.8f, 1.0f},
                                      {0.7f, 0.55f, 1.0f, 1.0f},   {1.0f, 0.6f, 0.25f, 1.0f},
                                      {0.3f, 1.0f, 0.85f, 1.0f},   {1.0f, 1.0f, 1.0f, 1.0f}};
constexpr glm::vec4 kSurround{0.16f, 0.17f, 0.2f, 1.0f};
constexpr glm::vec4 kLabelBack{0.05f, 0.06f, 0.12f, 0.8f};
// The player's cars wear white, so they stand out from the parked ones.
constexpr int kPlayerPaint = 10;
// The cars wait 6.5 m apart in a queue.
constexpr float kQueueSpacing = 6.5f;

using plan_mark::arrowHead;
using plan_mark::onLot;
using plan_mark::post;
using plan_mark::ribbon;
using plan_mark::ring;
using plan_mark::sampled;
using plan_mark::yawAlong;

// The material is plain white, so the colours given to the mesh builder decide what is seen. Unlit
// meshes keep those colours whatever the sun does.
void show(World& world, const std::string& name, const MeshBuilder& mesh, bool unlit) {
    Object* o = world.createObject(name);
    auto material = Material::make(glm::vec4(1.0f), name);
    material->unlit = unlit;
    o->addComponent<MeshRenderer>(mesh.buildShared(), material);
}

// A round badge with a text over a point of the lot.
void badge(World& world, const glm::vec3& at, const std::string& text, const glm::vec4& colour) {
    Object* tag = world.createObject("Badge" + text);
    tag->node().setPosition(at);
    tag->addComponent<UiRect>()->sizeDelta = {76.0f, 76.0f};
    tag->addComponent<WorldAnchor>();
    Image* back = tag->addComponent<Image>();
    back->color = colour;
    // Half of the 76-unit side, which rounds the square into a disc; change both together.
    back->sprite.cornerRadius = 38.0f;
    Object* label = world.createObject("BadgeText" + text, &tag->node());
    label->addComponent<UiRect>()->stretch();
    Label* l = label->addComponent<Label>();
    l->fontSize = 48.0f;
    l->color = {0.05f, 0.06f, 0.12f, 1.0f};
    l->setText(text);
}

void title(World& world, const std::string& text) {
    Object* canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    Object* back = world.createObject("Title", &canvas->node());
    back->addComponent<UiRect>()->place({0.5f, 0.0f}, {0.0f, 70.0f}, {1020.0f, 100.0f});
    Image* image = back->addComponent<Image>();
    image->color = kLabelBack;
    image->sprite.cornerRadius = 40.0f;
    Object* label = world.createObject("TitleText", &back->node());
    label->addComponent<UiRect>()->stretch();
    Label* l = label->addComponent<Label>();
    l->fontSize = 34.0f;
    l->color = {1.0f, 1.0f, 1.0f, 1.0f};
    l->setText(text);
}

// Where each player car waits at the start: cars of consecutive moves that
// share a start spot queue backwards from it, as the car set places them.
std::vector<Pose> carStarts(const LevelDesc& level) {
    // One pose per move, in move order, so callers can index this list and the moves alike. Three
    // moves sharing a start at z = -10 with yaw 0 wait at z = -10, -16.5 and -23.
    std::vector<Pose> starts;
    float queue = 0.0f;
    for (size_t i = 0; i < level.moves.size(); ++i) {
        const Pose& start = level.moves[i].path.pose;
        // Only the position is compared, and only with the move just before, so a change of spot
        // starts a new queue at its head.
        if (i > 0 && glm::distance(start.position, level.moves[i - 1].path.pose.position) > 1e-5f)
            queue = 0.0f;
        glm::vec3 p = start.position;
        // The offset runs against the heading: a car at yaw 90 faces +x, so its queue grows
        // towards -x. The comparisons are exact, and any yaw other than these three queues towards
        // -z, as yaw 0 does.
        if (start.yaw == 270.0f)
            p.x += queue;
        else if (start.yaw == 90.0f)
            p.x -= queue;
        else if (start.yaw == 180.0f)
            p.z += queue;
        else
            p.z -= queue;
        starts.push_back({p, start.yaw});
        // Advanced after the pose is stored, so the first car of a queue stands on the start spot
        // itself.
        queue += kQueueSpacing;
    }
    return starts;
}

void layOutPlayerCars(World& world, const GameData& data, const LevelDesc& level, MeshBuilder& routes) {
    const std::vector<Pose> starts = carStarts(level);
    // May be null; the routes and badges are then still drawn, just without cars.
    const Object* body = data.carBody(0);
    for (size_t i = 0; i < level.moves.size(); ++i) {
        const MoveDesc& move = level.moves[i];
        // The palette has eight entries and wraps, so a ninth move takes the first colour again.
        const glm::vec4 colour = kMoveColours[i % std::size(kMoveColours)];
        const std::vector<glm::vec3> route = sampled(move.path);
        routes.color(colour);
        ribbon(routes, route, 0.28f);
        if (route.size() >= 2)
            arrowHead(routes, route.back(), yawAlong(route[route.size() - 2], route.back()), 0.9f);
        // The guide is drawn only where it departs from the path, at half the width and 0.7 of the
        // colour. That leaves the builder on the dimmed colour, which is why the post below sets
        // the full one again.
        if (move.guide.points != move.path.points || move.guide.pose.position != move.path.pose.position)
            ribbon(routes.color(glm::vec4(glm::vec3(colour), 1.0f) * 0.7f), sampled(move.guide), 0.14f, 0.8f);
        // The bend point the drag moves sideways, and the spot.
        post(routes.color(colour), onLot(move.path.pose, move.path.points[path_point::kBend]), 0.45f, 0.06f);
        ring(routes, onLot(move.path.pose, move.path.points[path_point::kSpot]), 1.0f, 0.18f);
        if (body) {
            Object* car =
                world.instantiate(*body, starts[i].position, quatFromEuler({0.0f, starts[i].yaw, 0.0f}));
            if (CarVisualController* visual = car->getComponent<CarVisualController>())
                visual->SetupSkin(kPlayerPaint);
        }
        // Placed at the queued position rather than the path's start, so the numbers of cars
        // sharing a spot do not pile up.
        badge(world, starts[i].position, std::to_string(i + 1), colour);
    }
}

} // namespace

// The index and the description must belong to the same level: the lot is instantiated from the
// index, while the overlays and framing come from the description.
void buildLevelRender(World& world, const GameData& data, size_t index, const LevelDesc& level) {
    const glm::vec2 screen = glm::vec2(world.engine().input().screenSize());
    // A screen height of zero falls back to 9:16 instead of dividing by zero.
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 0.5625f;
    Object* eye = world.createObject("MainCamera");
    // The lot and a margin fill the picture below the title, which takes
    // its top tenth.
    const float half = (std::max(level.lotSize.y / 2, level.lotSize.x / 2 / aspect) + 1.5f) / 0.9f;
    // The shift along z leaves the top tenth free. A 20 by 30 m lot at aspect 0.5625 gives half =
    // (17.78 + 1.5) / 0.9 = 21.42, so the view runs from z = -19.28 to 23.56 and the lot with its
    // margin ends at 19.28.
    eye->node().setPosition({0.0f, 80.0f, 0.1f * half});
    // Straight down, the lot's far end (+z) at the top of the picture.
    eye->node().setEulerAngles({90.0f, 0.0f, 0.0f});
    Camera* camera = eye->addComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = half;
    camera->clearColor = kSurround;
    Object* sun = world.createObject("Sun");
    sun->node().setEulerAngles({65.0f, -30.0f, 0.0f});
    sun->addComponent<Light>();

    instantiateLevel(world, data, index, nullptr);
    MeshBuilder routes;
    layOutPlayerCars(world, data, level, routes);
    show(world, "Routes", routes, true);
    MeshBuilder hazards;
    // Each registered kind adds its own marks from the level, so a newly registered kind appears
    // here without a change.
    for (const HazardKind* kind : hazardKinds())
        kind->draw(level, hazards);
    show(world, "Hazards", hazards, false);
    title(world, "Level " + std::to_string(index) + ": " + level.name +
                     (level.IsUndergroundParking ? " (underground)" : "") + ", " +
                     std::to_string(level.moves.size()) + (level.moves.size() == 1 ? " move" : " moves"));
}

int runLevelRenderCommand(AppOptions options, const std::string& dataDir, int level,
                          const std::string& screenshot) {
    const CatalogueRead read = readCatalogue(dataDir);
    if (!read.catalogue) {
        reportError("the catalogue was refused: %s", read.error.c_str());
        return 2;
    }
    const std::vector<LevelDesc>& levels = read.catalogue->levels;
    // An empty catalogue refuses every number.
    if (level < 0 || static_cast<size_t>(level) >= levels.size()) {
        reportError("there is no level %d (the catalogue has %zu)", level, levels.size());
        return 2;
    }
    const LevelDesc desc = levels[static_cast<size_t>(level)];
    const size_t index = static_cast<size_t>(level);
    // The level is captured by value, so the callback owns what it draws; the shared game data is
    // fetched only once the callback runs.
    return drawToolWorld(std::move(options), dataDir, screenshot, [index, desc](World& world) {
        buildLevelRender(world, GameData::Shared(), index, desc);
    });
}

int drawToolWorld(AppOptions options, const std::string& dataDir, const std::string& screenshot,
                  std::function<void(World&)> build) {
    // The picture needs no progress: the run keeps its store in a scratch folder.
    std::string scratch = (fs::temp_directory_path() / "tarvello-render-XXXXXX").string();
    // The call overwrites the six X in place, so from here on the string holds the folder's real
    // name.
    if (!mkdtemp(scratch.data())) {
        reportError("cannot make a scratch folder");
        return 1;
    }
    // These assignments override whatever the caller passed, including any script or state dump.
    options.headless = true;
    options.dataDir = dataDir;
    options.saveDir = scratch;
    options.screenshot = screenshot;
    options.seconds = 0.05;
    options.script.clear();
    options.dumpState.clear();
    options.toolWorld = std::move(build);
    int code = 0;
    {
        // The inner scope destroys the application before its save folder is deleted.
        Application app(std::move(options));
        code = app.run();
    }
    // With an error code the removal does not throw on a filesystem error, and a leftover folder
    // does not alter the result of the run.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return code;
}

} // namespace tv
