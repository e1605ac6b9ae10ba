#include "levels/LevelPrefab.h"

#include "levels/LevelGeometry.h"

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
        for (size_t i = 0; i < level_.parkedCars.size(); ++i)
            car(numbered("ParkedCar", i), parked, level_.parkedCars[i].pose, level_.parkedCars[i].look);

        Node& playerPaths = group("PlayerPaths");
        Node& guides = group("MovesToParking");
        for (size_t i = 0; i < level_.moves.size(); ++i) {
            const MoveDesc& move = level_.moves[i];
            controller_.PlayerPaths.emplace_back(path(numbered("PlayerPath", i), playerPaths, move.path));
            controller_.MovesToParking.emplace_back(path(numbered("MoveToParking", i), guides, move.guide));
            controller_.ParkingTypes.push_back(move.parkingType);
            controller_.SettingsTypes.push_back(move.settingsType);
        }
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
        return o.addComponent<BezierPathComponent>(*BezierPath::create(desc.points));
    }

    void buildHazards() {
        std::vector<ObstacleCarPathMooving*> traffic;
        if (!level_.traffic.empty()) {
            Node& holder = group("Traffic");
            for (size_t i = 0; i < level_.traffic.size(); ++i) {
                const TrafficCarDesc& t = level_.traffic[i];
                Node& g = placed(numbered("TrafficCar", i), holder, {}).node();
                BezierPathComponent* route = path("Path", g, t.path);
                Object& body = car("Car", g, {route->pointAtDistance(t.startPosition), 0.0f}, t.look);
                body.node().setRotation(route->rotationAtDistance(t.startPosition));
                auto* mover = body.addComponent<ObstacleCarPathMooving>();
                mover->Path = route;
                mover->Speed = t.speed;
                mover->Brakes = t.brakes;
                mover->Gane = t.gain;
                mover->Position = t.startPosition;
                traffic.push_back(mover);
            }
        }
        auto perMove = [&traffic](const std::vector<int>& indexes) {
            std::vector<Ref<ObstacleCarPathMooving>> out;
            for (int index : indexes)
                out.emplace_back(index >= 0 ? traffic[static_cast<size_t>(index)] : nullptr);
            return out;
        };
        controller_.obstacleCarPathMoovingsMove = perMove(level_.trafficStarts);
        controller_.obstacleCarPathMoovingsStop = perMove(level_.trafficStops);

        if (!level_.barriers.empty()) {
            Node& holder = group("Barriers");
            for (size_t i = 0; i < level_.barriers.size(); ++i) {
                const BarrierDesc& b = level_.barriers[i];
                Node& post = placed(numbered("Barrier", i), holder, b.pose).node();
                Object& arm = point("Arm", post, {b.length / 2, 1.0f, 0.0f});
                arm.setTag("TraficBarier");
            }
        }
        if (!level_.trains.empty()) {
            Node& holder = group("Trains");
            for (size_t i = 0; i < level_.trains.size(); ++i) {
                const TrainDesc& t = level_.trains[i];
                Node& track = placed(numbered("Track", i), holder, t.pose).node();
                point("Pos1", track, {});
                point("Pos2", track, {0.0f, 0.0f, t.length});
                point("Train", track, {}).setTag("StaticObstacle");
            }
        }
        if (!level_.cones.empty()) {
            Node& holder = group("Cones");
            for (size_t i = 0; i < level_.cones.size(); ++i)
                point(numbered("Cone", i), holder, level_.cones[i].position).setTag("Konus");
        }
        if (!level_.pedestrians.empty()) {
            Node& holder = group("Pedestrians");
            for (size_t i = 0; i < level_.pedestrians.size(); ++i) {
                const PedestrianDesc& p = level_.pedestrians[i];
                Node& g = placed(numbered("Pedestrian", i), holder, {}).node();
                point("Pos1", g, p.from);
                point("Pos2", g, p.to);
                point("Walker", g, p.from).setTag("Character");
            }
        }
        if (!level_.lanes.empty()) {
            Node& holder = group("Lanes");
            for (size_t i = 0; i < level_.lanes.size(); ++i) {
                const LaneDesc& l = level_.lanes[i];
                Node& lane = placed(numbered("Lane", i), holder, l.pose).node();
                point("Pos1", lane, {});
                point("Pos2", lane, {0.0f, 0.0f, l.length});
                for (size_t j = 0; j < l.cars.size(); ++j)
                    car(numbered("Car", j), lane, {}, l.cars[j]);
            }
        }
        if (!level_.circlingCars.empty()) {
            Node& holder = group("CirclingCars");
            for (size_t i = 0; i < level_.circlingCars.size(); ++i) {
                const CirclingCarDesc& c = level_.circlingCars[i];
                Node& pivot = placed(numbered("CirclingCar", i), holder, c.pose).node();
                car("Car", pivot, {{c.radius, 0.0f, 0.0f}, 0.0f}, c.look);
            }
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
