#include "app/LevelRender.h"

#include "app/Application.h"
#include "driving/CarVisualController.h"
#include "hazards/HazardModels.h"
#include "hazards/HazardRigs.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "platform/bezier/BezierPath.h"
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

#include <glm/gtc/matrix_transform.hpp>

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
constexpr glm::vec4 kTraffic{1.0f, 0.35f, 0.1f, 1.0f};
constexpr glm::vec4 kHazard{0.95f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 kHazardWhite{0.97f, 0.97f, 0.97f, 1.0f};
constexpr glm::vec4 kRail{0.35f, 0.32f, 0.3f, 1.0f};
constexpr glm::vec4 kSleeper{0.5f, 0.36f, 0.22f, 1.0f};
constexpr glm::vec4 kTrain{0.25f, 0.45f, 0.7f, 1.0f};
constexpr glm::vec4 kWagon{0.4f, 0.58f, 0.8f, 1.0f};
constexpr glm::vec4 kCone{1.0f, 0.5f, 0.05f, 1.0f};
constexpr glm::vec4 kWalk{0.75f, 0.3f, 0.95f, 1.0f};
constexpr glm::vec4 kLane{0.95f, 0.3f, 0.55f, 1.0f};
constexpr glm::vec4 kSurround{0.16f, 0.17f, 0.2f, 1.0f};
constexpr glm::vec4 kLabelBack{0.05f, 0.06f, 0.12f, 0.8f};
// The player's cars wear white, so they stand out from the parked ones.
constexpr int kPlayerPaint = 10;
// Routes lie just over the painted lines; the cars wait 6.5 m apart in a queue.
constexpr float kLift = 0.04f;
constexpr float kQueueSpacing = 6.5f;
constexpr float kRouteStep = 0.5f;

glm::mat4 placed(const glm::vec3& at, float yaw) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A route sampled every kRouteStep metres, on the lot.
std::vector<glm::vec3> sampled(const PathDesc& path) {
    std::vector<glm::vec3> points;
    const std::optional<BezierPath> bezier = BezierPath::create(path.points);
    if (!bezier)
        return points;
    const VertexPath& vp = bezier->vertexPath();
    for (float d = 0.0f;; d += kRouteStep) {
        const float at = std::min(d, vp.length());
        points.push_back(onLot(path.pose, vp.pointAtDistance(at, EndOfPath::Stop)));
        if (at >= vp.length())
            return points;
    }
}

float yawAlong(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// A flat band through the points; dashed, every other dash is left out.
void ribbon(MeshBuilder& mesh, const std::vector<glm::vec3>& points, float width, float dash = 0.0f) {
    float run = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 a = points[i - 1], b = points[i];
        const float length = glm::distance(a, b);
        const bool gap = dash > 0.0f && static_cast<int>(run / dash) % 2 == 1;
        run += length;
        if (gap || length < 1e-4f)
            continue;
        mesh.transform(placed((a + b) * 0.5f + glm::vec3(0.0f, kLift, 0.0f), yawAlong(a, b)))
            .box({width, 0.02f, length + width * 0.5f});
    }
}

void arrowHead(MeshBuilder& mesh, const glm::vec3& tip, float yaw, float size) {
    const float y = kLift + 0.015f;
    mesh.transform(placed(tip, yaw))
        .triangle({size * 0.6f, y, -size}, {0.0f, y, 0.0f}, {-size * 0.6f, y, -size});
}

void ring(MeshBuilder& mesh, const glm::vec3& centre, float radius, float width) {
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 48; ++i) {
        const float a = glm::radians(7.5f * static_cast<float>(i));
        points.push_back(centre + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * radius);
    }
    ribbon(mesh, points, width);
}

// An upright cylinder standing on the ground at `at`.
void post(MeshBuilder& mesh, const glm::vec3& at, float radius, float height) {
    const glm::mat4 centre = glm::translate(glm::mat4(1.0f), at + glm::vec3(0.0f, height / 2, 0.0f));
    mesh.transform(glm::rotate(centre, glm::radians(90.0f), {0.0f, 0.0f, 1.0f})).cylinder(radius, height, 12);
}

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
    std::vector<Pose> starts;
    float queue = 0.0f;
    for (size_t i = 0; i < level.moves.size(); ++i) {
        const Pose& start = level.moves[i].path.pose;
        if (i > 0 && glm::distance(start.position, level.moves[i - 1].path.pose.position) > 1e-5f)
            queue = 0.0f;
        glm::vec3 p = start.position;
        if (start.yaw == 270.0f)
            p.x += queue;
        else if (start.yaw == 90.0f)
            p.x -= queue;
        else if (start.yaw == 180.0f)
            p.z += queue;
        else
            p.z -= queue;
        starts.push_back({p, start.yaw});
        queue += kQueueSpacing;
    }
    return starts;
}

void layOutPlayerCars(World& world, const GameData& data, const LevelDesc& level, MeshBuilder& routes) {
    const std::vector<Pose> starts = carStarts(level);
    const Object* body = data.carBody(0);
    for (size_t i = 0; i < level.moves.size(); ++i) {
        const MoveDesc& move = level.moves[i];
        const glm::vec4 colour = kMoveColours[i % std::size(kMoveColours)];
        const std::vector<glm::vec3> route = sampled(move.path);
        routes.color(colour);
        ribbon(routes, route, 0.28f);
        if (route.size() >= 2)
            arrowHead(routes, route.back(), yawAlong(route[route.size() - 2], route.back()), 0.9f);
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
        badge(world, starts[i].position, std::to_string(i + 1), colour);
    }
}

bool onLotGround(const LevelDesc& level, const glm::vec3& p) {
    return std::abs(p.x) <= level.lotSize.x / 2 && std::abs(p.z) <= level.lotSize.y / 2;
}

// Where the train's tail stands in the picture: its whole length on the lot
// from where the track comes onto it, or as much of it as the crossing holds.
float trainTailOnLot(const LevelDesc& level, const TrainDesc& t) {
    const float total = hazard_rig::trainLength(t.wagons);
    const float run = t.length + total;
    constexpr float kStep = 0.25f;
    float in = -1.0f, out = -1.0f;
    for (float d = 0.0f; d <= run; d += kStep) {
        if (!onLotGround(level, onLot(t.pose, {0.0f, 0.0f, d})))
            continue;
        if (in < 0.0f)
            in = d;
        out = d;
    }
    // A track that never crosses the lot shows its train at its start.
    if (in < 0.0f)
        return 0.0f;
    return std::max(in, std::min(in + 1.0f, out - total));
}

void layOutHazards(const LevelDesc& level, MeshBuilder& marks) {
    for (const TrafficCarDesc& t : level.traffic) {
        const std::vector<glm::vec3> route = sampled(t.path);
        ribbon(marks.color(kTraffic), route, 0.22f, 1.0f);
        if (route.size() >= 2)
            arrowHead(marks, route.back(), yawAlong(route[route.size() - 2], route.back()), 0.8f);
    }
    for (const BarrierDesc& b : level.barriers) {
        post(marks.color(kHazardWhite), b.pose.position, 0.2f, 1.2f);
        // The arm, striped red and white, along the post's local x.
        for (int i = 0; i * 0.5f < b.length; ++i)
            marks.color(i % 2 ? kHazardWhite : kHazard)
                .transform(
                    placed(onLot(b.pose, {0.25f + 0.5f * static_cast<float>(i), 1.0f, 0.0f}), b.pose.yaw))
                .box({0.5f, 0.14f, 0.14f});
    }
    for (const TrainDesc& t : level.trains) {
        // The game lays rails for the whole run, the train's own length included.
        const float run = t.length + hazard_rig::trainLength(t.wagons);
        for (float x : {-0.75f, 0.75f})
            marks.color(kRail)
                .transform(placed(onLot(t.pose, {x, kLift, run / 2}), t.pose.yaw))
                .box({0.12f, 0.05f, run});
        for (float z = 0.5f; z < run; z += 1.2f)
            marks.color(kSleeper)
                .transform(placed(onLot(t.pose, {0.0f, 0.0f, z}), t.pose.yaw))
                .box({2.3f, 0.03f, 0.3f});
        // Wagons first, the engine in front, from where the train stands.
        float z = trainTailOnLot(level, t);
        for (int i = 0; i <= t.wagons; ++i) {
            const bool engine = i == t.wagons;
            const float carLength = engine ? hazard_look::kEngineLength : hazard_look::kWagonLength;
            marks.color(engine ? kTrain : kWagon)
                .transform(placed(onLot(t.pose, {0.0f, 1.4f, z + carLength / 2}), t.pose.yaw))
                .box({hazard_look::kTrainWidth, 2.8f, carLength}, 0.1f);
            z += carLength + hazard_look::kCouplingGap;
        }
    }
    for (const ConeDesc& c : level.cones)
        marks.color(kCone)
            .transform(glm::translate(glm::mat4(1.0f), c.position))
            .lathe({{0.25f, 0.0f}, {0.04f, 0.75f}}, 12);
    for (const PedestrianDesc& p : level.pedestrians) {
        ribbon(marks.color(kWalk), {p.from, p.to}, 0.16f, 0.5f);
        post(marks, p.from, 0.28f, 1.7f);
    }
    for (const LaneDesc& l : level.lanes) {
        const glm::vec3 from = l.pose.position, to = onLot(l.pose, {0.0f, 0.0f, l.length});
        ribbon(marks.color(kLane), {from, to}, 0.22f, 1.0f);
        arrowHead(marks, to, l.pose.yaw, 0.8f);
    }
    for (const CirclingCarDesc& c : level.circlingCars)
        ring(marks.color(kTraffic), c.pose.position, c.radius, 0.2f);
}

} // namespace

void buildLevelRender(World& world, const GameData& data, size_t index, const LevelDesc& level) {
    const glm::vec2 screen = glm::vec2(world.engine().input().screenSize());
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 0.5625f;
    Object* eye = world.createObject("MainCamera");
    // The lot and a margin fill the picture below the title, which takes
    // its top tenth.
    const float half = (std::max(level.lotSize.y / 2, level.lotSize.x / 2 / aspect) + 1.5f) / 0.9f;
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
    layOutHazards(level, hazards);
    show(world, "Hazards", hazards, false);
    title(world, "Level " + std::to_string(index) + ": " + level.name +
                     (level.IsUndergroundParking ? " (underground)" : "") + ", " +
                     std::to_string(level.moves.size()) + (level.moves.size() == 1 ? " move" : " moves"));
}

int runLevelRenderCommand(AppOptions options, const std::string& dataDir, int level,
                          const std::string& screenshot) {
    const CatalogueRead read = readCatalogue(dataDir);
    if (!read.catalogue) {
        std::fprintf(stderr, "error: the catalogue was refused: %s\n", read.error.c_str());
        return 2;
    }
    const std::vector<LevelDesc>& levels = read.catalogue->levels;
    if (level < 0 || static_cast<size_t>(level) >= levels.size()) {
        std::fprintf(stderr, "error: there is no level %d (the catalogue has %zu)\n", level, levels.size());
        return 2;
    }
    // The picture needs no progress: the run keeps its store in a scratch folder.
    std::string scratch = (fs::temp_directory_path() / "tarvello-render-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "error: cannot make a scratch folder\n");
        return 1;
    }
    options.headless = true;
    options.dataDir = dataDir;
    options.saveDir = scratch;
    options.screenshot = screenshot;
    options.seconds = 0.05;
    options.script.clear();
    options.dumpState.clear();
    const LevelDesc desc = levels[static_cast<size_t>(level)];
    const size_t index = static_cast<size_t>(level);
    options.toolWorld = [index, desc](World& world) {
        buildLevelRender(world, GameData::Shared(), index, desc);
    };
    int code = 0;
    {
        Application app(std::move(options));
        code = app.run();
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return code;
}

} // namespace tv
