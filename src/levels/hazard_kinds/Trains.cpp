// Trains: each runs along its track and starts over once past its end.

#include "levels/hazard_kinds/Kinds.h"

#include "hazards/HazardModels.h"
#include "hazards/HazardRigs.h"
#include "hazards/HazardsDump.h"
#include "hazards/TrainController.h"
#include "levels/LevelFileRead.h"
#include "levels/LevelTemplate.h"
#include "levels/PlanMarks.h"
#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tv::hazard_kinds {

namespace {

using json_read::Value;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr glm::vec4 kRail{0.35f, 0.32f, 0.3f, 1.0f};
constexpr glm::vec4 kSleeper{0.5f, 0.36f, 0.22f, 1.0f};
constexpr glm::vec4 kTrain{0.25f, 0.45f, 0.7f, 1.0f};
constexpr glm::vec4 kWagon{0.4f, 0.58f, 0.8f, 1.0f};

TrainDesc readTrain(const Value& v) {
    v.expectObject({"position", "yaw", "length", "speed", "wagons"});
    TrainDesc t{level_read::pose(v), v.at("length").number(1.0f, level_read::kMax),
                v.at("speed").number(0.01f, 100.0f)};
    if (const auto wagons = v.find("wagons"))
        t.wagons = wagons->integer(0, 8);
    return t;
}

void read(const Value& root, LevelDesc& level) {
    level.trains = level_read::list<TrainDesc>(root, "trains", readTrain);
}

void write(const LevelDesc& level, ordered_json& root) {
    level_read::writeList(root, "trains", level.trains, [](const TrainDesc& t) {
        ordered_json j = level_read::writePose(t.pose);
        j["length"] = level_read::number(t.length);
        j["speed"] = level_read::number(t.speed);
        j["wagons"] = t.wagons;
        return j;
    });
}

// Where the track's line runs over the lot, as distances along it.
std::pair<float, float> onTheLot(const TrainDesc& t, glm::vec2 lotSize) {
    const glm::vec3 d = quatFromEuler({0.0f, t.pose.yaw, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
    float from = 0.0f, to = t.length + hazard_rig::trainLength(t.wagons);
    const float half[2] = {lotSize.x / 2, lotSize.y / 2};
    const float start[2] = {t.pose.position.x, t.pose.position.z};
    const float dir[2] = {d.x, d.z};
    for (int a = 0; a < 2; ++a) {
        if (std::abs(dir[a]) < 1e-6f) {
            if (std::abs(start[a]) > half[a])
                return {0.0f, 0.0f};
            continue;
        }
        float t0 = (-half[a] - start[a]) / dir[a], t1 = (half[a] - start[a]) / dir[a];
        if (t0 > t1)
            std::swap(t0, t1);
        from = std::max(from, t0);
        to = std::min(to, t1);
    }
    return to > from ? std::make_pair(from, to) : std::make_pair(0.0f, 0.0f);
}

void build(LevelTemplate& out) {
    if (out.level.trains.empty())
        return;
    Node& holder = out.group("Trains");
    for (size_t i = 0; i < out.level.trains.size(); ++i) {
        const TrainDesc& t = out.level.trains[i];
        const auto [deckFrom, deckTo] = onTheLot(t, out.level.lotSize);
        hazard_rig::train(out.prefab, holder, t.pose.position, t.pose.yaw, t.length, t.speed, t.wagons,
                          deckFrom, deckTo)
            .object()
            .setName(numbered("Track", i));
    }
}

// Where the train is, and the centre of each of its cars.
json dump(const Object& o) {
    const auto* train = o.getComponent<TrainController>();
    if (!train)
        return nullptr;
    json j = hazard_dump::entry(o);
    json points = json::array();
    if (const Object* body = train->ObjectToMove.get()) {
        j["position"] = hazard_dump::at(body->node().position());
        for (const Collider* car : body->getComponentsInChildren<Collider>())
            points.push_back(hazard_dump::at(car->node().transformPoint(car->center())));
    }
    j["points"] = points;
    return j;
}

// The rails, the sleepers and the engine's outline.
bool onLotGround(const LevelDesc& level, const glm::vec3& p) {
    return std::abs(p.x) <= level.lotSize.x / 2 && std::abs(p.z) <= level.lotSize.y / 2;
}

// Where the train's tail stands in the picture: its whole length on the lot
// from where the track comes onto it, or as much of it as the crossing holds.
float tailOnLot(const LevelDesc& level, const TrainDesc& t) {
    const float total = hazard_rig::trainLength(t.wagons);
    const float run = t.length + total;
    constexpr float kStep = 0.25f;
    float in = -1.0f, out = -1.0f;
    for (float d = 0.0f; d <= run; d += kStep) {
        if (!onLotGround(level, plan_mark::onLot(t.pose, {0.0f, 0.0f, d})))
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

void draw(const LevelDesc& level, MeshBuilder& marks) {
    for (const TrainDesc& t : level.trains) {
        // The game lays rails for the whole run, the train's own length included.
        const float run = t.length + hazard_rig::trainLength(t.wagons);
        for (float x : {-0.75f, 0.75f})
            marks.color(kRail)
                .transform(
                    plan_mark::placed(plan_mark::onLot(t.pose, {x, plan_mark::kLift, run / 2}), t.pose.yaw))
                .box({0.12f, 0.05f, run});
        for (float z = 0.5f; z < run; z += 1.2f)
            marks.color(kSleeper)
                .transform(plan_mark::placed(plan_mark::onLot(t.pose, {0.0f, 0.0f, z}), t.pose.yaw))
                .box({2.3f, 0.03f, 0.3f});
        // Wagons first, the engine in front, from where the train stands.
        float z = tailOnLot(level, t);
        for (int i = 0; i <= t.wagons; ++i) {
            const bool engine = i == t.wagons;
            const float length = engine ? hazard_look::kEngineLength : hazard_look::kWagonLength;
            marks.color(engine ? kTrain : kWagon)
                .transform(
                    plan_mark::placed(plan_mark::onLot(t.pose, {0.0f, 1.4f, z + length / 2}), t.pose.yaw))
                .box({hazard_look::kTrainWidth, 2.8f, length}, 0.1f);
            z += length + hazard_look::kCouplingGap;
        }
    }
}

} // namespace

const HazardKind kTrains{
    .fileKey = "trains",
    .dumpKey = "trains",
    .moves = true,
    .count = countOf<&LevelDesc::trains>,
    .read = read,
    .write = write,
    .build = build,
    .dump = dump,
    .draw = draw,
};

} // namespace tv::hazard_kinds
