#include "levels/LevelPrefab.h"

#include "common/Vocabulary.h"
#include "driving/CharacterPart.h"
#include "driving/PathElementController.h"
#include "hazards/BonusPickup.h"
#include "hazards/CarCircleDrifter.h"
#include "hazards/CharacterMoover.h"
#include "hazards/DynamicMover.h"
#include "hazards/HazardModels.h"
#include "hazards/HazardRigs.h"
#include "hazards/KonusController.h"
#include "hazards/StaticCarController.h"
#include "hazards/TrafficBarierScript.h"
#include "hazards/TrainController.h"
#include "levels/LevelGeometry.h"
#include "levels/LotSurroundings.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace tv {

namespace {

const char* kindName(ObstacleKind kind) {
    switch (kind) {
    case ObstacleKind::Wall:
        return "Wall";
    case ObstacleKind::Pillar:
        return "Pillar";
    case ObstacleKind::Planter:
        return "Planter";
    case ObstacleKind::Kerb:
        return "Kerb";
    case ObstacleKind::Booth:
        return "Booth";
    }
    return "Obstacle";
}

const char* kindName(MarkingKind kind) {
    switch (kind) {
    case MarkingKind::Bay:
        return "Bay";
    case MarkingKind::Line:
        return "Line";
    case MarkingKind::Arrow:
        return "Arrow";
    }
    return "Marking";
}

std::string numbered(const std::string& name, size_t i) {
    return name + "_" + std::to_string(i);
}

class Builder {
public:
    Builder(const LevelDesc& level, const std::string& rootName)
        : level_(level), prefab_(std::make_unique<Prefab>(rootName)), root_(prefab_->root()),
          controller_(*root_.addComponent<LevelController>()) {}

    std::unique_ptr<Prefab> build() {
        controller_.BeatTime = level_.BeatTime;
        controller_.TimeForLevel = level_.TimeForLevel;
        controller_.IsUndergroundParking = level_.IsUndergroundParking;

        Object& ground = *prefab_->createObject("Ground", &root_.node());
        attachGroundGeometry(ground, level_);
        attachSurroundings(*prefab_->createObject("Surroundings", &root_.node()), level_);

        Node& markings = group("Markings");
        for (size_t i = 0; i < level_.markings.size(); ++i) {
            const MarkingDesc& m = level_.markings[i];
            Object& o = placed(numbered(kindName(m.kind), i), markings, m.pose);
            attachMarkingGeometry(o, m);
        }
        Node& obstacles = group("Obstacles");
        for (size_t i = 0; i < level_.obstacles.size(); ++i) {
            const ObstacleDesc& d = level_.obstacles[i];
            Object& o = placed(numbered(kindName(d.kind), i), obstacles, d.pose);
            o.setTag("StaticObstacle");
            attachObstacleGeometry(o, d);
        }
        Node& parked = group("ParkedCars");
        for (size_t i = 0; i < level_.parkedCars.size(); ++i) {
            const ParkedCarDesc& p = level_.parkedCars[i];
            hazard_rig::obstacleCar(car(numbered("ParkedCar", i), parked, p.pose, p.look), p.signal);
        }

        Node& playerPaths = group("PlayerPaths");
        Node& guides = group("MovesToParking");
        for (size_t i = 0; i < level_.moves.size(); ++i) {
            const MoveDesc& move = level_.moves[i];
            controller_.PlayerPaths.emplace_back(path(numbered("PlayerPath", i), playerPaths, move.path));
            controller_.MovesToParking.emplace_back(path(numbered("MoveToParking", i), guides, move.guide));
            controller_.ParkingTypes.push_back(move.parkingType);
            controller_.SettingsTypes.push_back(move.settingsType);
        }
        buildBonuses();
        buildHazards();
        return std::move(prefab_);
    }

private:
    Node& group(const std::string& name) { return prefab_->createObject(name, &root_.node())->node(); }

    Object& placed(const std::string& name, Node& parent, const Pose& pose) {
        Object& o = *prefab_->createObject(name, &parent);
        o.node().setLocalPosition(pose.position);
        o.node().setLocalEulerAngles({0.0f, pose.yaw, 0.0f});
        return o;
    }

    Object& point(const std::string& name, Node& parent, const glm::vec3& position) {
        return placed(name, parent, {position, 0.0f});
    }

    Object& car(const std::string& name, Node& parent, const Pose& pose, const CarLook& look) {
        Object& o = placed(name, parent, pose);
        o.setTag("StaticCar");
        auto* slot = o.addComponent<CarSlot>();
        slot->CarModelIndex = look.model;
        slot->ColorIndex = look.color;
        return o;
    }

    // A path object whose first child holds its route markers.
    BezierPathComponent* path(const std::string& name, Node& parent, const PathDesc& desc) {
        Object& o = placed(name, parent, desc.pose);
        prefab_->createObject("Elements", &o.node());
        std::optional<BezierPath> route = BezierPath::create(desc.points);
        if (!route)
            throw std::runtime_error(name + ": " + BezierPath::checkPoints(desc.points));
        return o.addComponent<BezierPathComponent>(std::move(*route));
    }

    // The bonus of every Energy and Gas move waits at its spot.
    void buildBonuses() {
        Node* holder = nullptr;
        for (size_t i = 0; i < level_.moves.size(); ++i) {
            const MoveDesc& move = level_.moves[i];
            if (move.settingsType == LevelController::SettingsType::Usual)
                continue;
            if (!holder)
                holder = &group("Bonuses");
            if (move.path.points.size() <= static_cast<size_t>(path_point::kSpot))
                throw std::runtime_error("the route of move " + std::to_string(i) +
                                         " has no spot for its bonus");
            const glm::quat turn = quatFromEuler({0.0f, move.path.pose.yaw, 0.0f});
            const glm::vec3 spot = move.path.pose.position + turn * move.path.points[path_point::kSpot];
            const auto kind = move.settingsType == LevelController::SettingsType::Energy
                                  ? hazard_rig::BonusKind::Energy
                                  : hazard_rig::BonusKind::Fuel;
            hazard_rig::bonusPickup(*prefab_, *holder, kind, {spot.x, 0.0f, spot.z})
                .object()
                .setName(numbered(kind == hazard_rig::BonusKind::Energy ? "EnergyPickup" : "FuelPickup", i));
        }
    }

    // The template of a traffic route's markers, under a holder that stays inactive.
    Object* trafficMarkerTemplate() {
        Object* templates = prefab_->createObject("Templates", &root_.node());
        templates->setActive(false);
        Object* marker = prefab_->createObject("TrafficMarker", &templates->node());
        auto material = Material::make({1.0f, 0.55f, 0.1f, 0.9f}, "TrafficMarker");
        material->unlit = true;
        material->transparent = true;
        auto* renderer = marker->addComponent<MeshRenderer>(hazard_look::trafficMarker(), material);
        marker->addComponent<PathElementController>()->meshRenderer = renderer;
        return marker;
    }

    void buildTraffic(std::vector<ObstacleCarPathMooving*>& traffic) {
        if (level_.traffic.empty())
            return;
        Object* marker = trafficMarkerTemplate();
        Node& holder = group("Traffic");
        for (size_t i = 0; i < level_.traffic.size(); ++i) {
            const TrafficCarDesc& t = level_.traffic[i];
            Node& g = placed(numbered("TrafficCar", i), holder, {}).node();
            BezierPathComponent* route = path("Path", g, t.path);
            Object& pathMover = *prefab_->createObject("PathMover", &g);
            Object& rotater = *prefab_->createObject("Rotater", &pathMover.node());
            Object& body = car("Car", g, {route->pointAtDistance(t.startPosition), 0.0f}, t.look);
            body.node().setRotation(route->rotationAtDistance(t.startPosition));
            StaticCarController& controller = hazard_rig::obstacleCar(body, false);
            auto* mover = body.addComponent<ObstacleCarPathMooving>();
            mover->Path = route;
            mover->PathMover = &pathMover;
            mover->Rotater = &rotater;
            mover->CarBody = controller.rb;
            mover->PathElement = marker;
            mover->Speed = t.speed;
            mover->Brakes = t.brakes;
            mover->Gane = t.gain;
            mover->Position = t.startPosition;
            controller.obstacleCarPathMooving = mover;
            traffic.push_back(mover);
        }
    }

    // Where the track's line runs over the lot, as distances along it.
    std::pair<float, float> onTheLot(const TrainDesc& t) const {
        const glm::vec3 d = quatFromEuler({0.0f, t.pose.yaw, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
        float from = 0.0f, to = t.length + hazard_rig::trainLength(t.wagons);
        const float half[2] = {level_.lotSize.x / 2, level_.lotSize.y / 2};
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

    void buildHazards() {
        std::vector<ObstacleCarPathMooving*> traffic;
        buildTraffic(traffic);
        auto perMove = [&traffic](const std::vector<int>& indexes) {
            std::vector<Ref<ObstacleCarPathMooving>> out;
            for (int index : indexes) {
                if (index >= static_cast<int>(traffic.size()))
                    throw std::runtime_error("a move starts or stops traffic car " + std::to_string(index) +
                                             ", which the level lacks");
                out.emplace_back(index >= 0 ? traffic[static_cast<size_t>(index)] : nullptr);
            }
            return out;
        };
        controller_.obstacleCarPathMoovingsMove = perMove(level_.trafficStarts);
        controller_.obstacleCarPathMoovingsStop = perMove(level_.trafficStops);

        if (!level_.barriers.empty()) {
            Node& holder = group("Barriers");
            for (size_t i = 0; i < level_.barriers.size(); ++i) {
                const BarrierDesc& b = level_.barriers[i];
                hazard_rig::barrier(*prefab_, holder, b.pose.position, b.pose.yaw, b.length, b.timer)
                    .object()
                    .setName(numbered("Barrier", i));
            }
        }
        if (!level_.trains.empty()) {
            Node& holder = group("Trains");
            for (size_t i = 0; i < level_.trains.size(); ++i) {
                const TrainDesc& t = level_.trains[i];
                const auto [deckFrom, deckTo] = onTheLot(t);
                hazard_rig::train(*prefab_, holder, t.pose.position, t.pose.yaw, t.length, t.speed, t.wagons,
                                  deckFrom, deckTo)
                    .object()
                    .setName(numbered("Track", i));
            }
        }
        if (!level_.cones.empty()) {
            Node& holder = group("Cones");
            holder.object().addComponent<KonusSpawnHelper>();
            for (size_t i = 0; i < level_.cones.size(); ++i)
                hazard_rig::cone(*prefab_, holder, level_.cones[i].position)
                    .object()
                    .setName(numbered("Cone", i));
        }
        if (!level_.barricades.empty()) {
            Node& holder = group("Barricades");
            for (size_t i = 0; i < level_.barricades.size(); ++i) {
                const BarricadeDesc& b = level_.barricades[i];
                hazard_rig::barricade(*prefab_, holder, b.pose.position, b.pose.yaw, b.width)
                    .setName(numbered("Barricade", i));
            }
        }
        if (!level_.pedestrians.empty()) {
            Node& holder = group("Pedestrians");
            for (size_t i = 0; i < level_.pedestrians.size(); ++i) {
                const PedestrianDesc& p = level_.pedestrians[i];
                CharacterMoover& walker = hazard_rig::pedestrian(*prefab_, holder, p.from, p.to, p.speed);
                walker.object().parentObject()->setName(numbered("Pedestrian", i));
                for (const Ref<RigidBody>& part : walker.rb_Box)
                    part->object().addComponent<CharacterPart>();
            }
        }
        if (!level_.lanes.empty()) {
            Node& holder = group("Lanes");
            for (size_t i = 0; i < level_.lanes.size(); ++i)
                lane(numbered("Lane", i), holder, level_.lanes[i]);
        }
        if (!level_.circlingCars.empty()) {
            Node& holder = group("CirclingCars");
            for (size_t i = 0; i < level_.circlingCars.size(); ++i) {
                const CirclingCarDesc& c = level_.circlingCars[i];
                Node& g = placed(numbered("CirclingCar", i), holder, {}).node();
                CarCircleDrifter& drifter = hazard_rig::circleRig(*prefab_, g, c.pose.position, c.pose.yaw,
                                                                  c.radius, c.speed, c.rotateSpeed);
                glm::vec3 position;
                glm::quat rotation;
                hazard_rig::carPose(drifter, position, rotation);
                Object& body = car("Car", g, {}, c.look);
                body.node().setPositionAndRotation(position, rotation);
                StaticCarController& controller = hazard_rig::obstacleCar(body, false);
                controller.circleDrifter = &drifter;
                drifter.CarRb = controller.rb;
            }
        }
    }

    void lane(const std::string& name, Node& holder, const LaneDesc& l) {
        Object& laneObject = placed(name, holder, l.pose);
        Node& laneNode = laneObject.node();
        Object& pos1 = point("Pos1", laneNode, {});
        Object& pos2 = point("Pos2", laneNode, {0.0f, 0.0f, l.length});
        auto* mover = laneObject.addComponent<DynamicMover>();
        mover->Pos1 = &pos1;
        mover->Pos2 = &pos2;
        mover->Speed = l.speed;
        mover->dynamicMover = mover;
        for (size_t j = 0; j < l.cars.size(); ++j) {
            Object& body = car(numbered("Car", j), laneNode, {}, l.cars[j]);
            StaticCarController& controller = hazard_rig::obstacleCar(body, false);
            mover->ObjectToMove.emplace_back(&body);
            mover->ObjectRb.emplace_back(controller.rb);
            mover->staticCarControllers.emplace_back(&controller);
        }
    }

    const LevelDesc& level_;
    std::unique_ptr<Prefab> prefab_;
    Object& root_;
    LevelController& controller_;
};

} // namespace

std::unique_ptr<Prefab> buildLevelPrefab(const LevelDesc& level, const std::string& rootName) {
    return Builder(level, rootName).build();
}

} // namespace tv
