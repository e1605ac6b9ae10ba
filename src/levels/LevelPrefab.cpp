/*
 * Turns a LevelDesc into an object tree under one root. The builder fills the root's
 * LevelController, then creates the ground, markings, obstacles, parked cars and routes under
 * holder objects, adds the bonuses and last lets each hazard kind lay out its part. LevelTemplate
 * supplies the shared helpers for holders, posed objects, car slots and paths, and the hazard
 * kinds work on the same instance as the builder. A route that cannot be made throws, and the
 * half-built prefab goes away with the builder that owns it.
 */
#include "levels/LevelPrefab.h"

#include "common/Vocabulary.h"
#include "hazards/BonusPickup.h"
#include "hazards/HazardRigs.h"
#include "levels/HazardKinds.h"
#include "levels/LevelGeometry.h"
#include "levels/LevelTemplate.h"
#include "platform/bezier/BezierPath.h"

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
    // Reached only by a value outside the enum, since each kind returns above.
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

// Builds one prefab and is then spent, because build() moves the prefab out. It keeps a reference
// to the description, which has to outlive it.
class Builder {
public:
    Builder(const LevelDesc& level, const std::string& rootName)
        : level_(level), prefab_(std::make_unique<Prefab>(rootName)), root_(prefab_->root()),
          controller_(*root_.addComponent<LevelController>()), parts_(level, *prefab_, controller_) {}

    std::unique_ptr<Prefab> build() {
        controller_.BeatTime = level_.BeatTime;
        controller_.TimeForLevel = level_.TimeForLevel;
        controller_.IsUndergroundParking = level_.IsUndergroundParking;

        Object& ground = *prefab_->createObject("Ground", &root_.node());
        attachGroundGeometry(ground, level_);

        Node& markings = parts_.group("Markings");
        for (size_t i = 0; i < level_.markings.size(); ++i) {
            const MarkingDesc& m = level_.markings[i];
            // The number is the place in the whole list, shared by the kinds: a bay followed by a
            // line gives Bay_0 and Line_1.
            Object& o = parts_.placed(numbered(kindName(m.kind), i), markings, m.pose);
            attachMarkingGeometry(o, m);
        }
        Node& obstacles = parts_.group("Obstacles");
        for (size_t i = 0; i < level_.obstacles.size(); ++i) {
            const ObstacleDesc& d = level_.obstacles[i];
            Object& o = parts_.placed(numbered(kindName(d.kind), i), obstacles, d.pose);
            o.setTag("StaticObstacle");
            attachObstacleGeometry(o, d);
        }
        Node& parked = parts_.group("ParkedCars");
        for (size_t i = 0; i < level_.parkedCars.size(); ++i) {
            const ParkedCarDesc& p = level_.parkedCars[i];
            hazard_rig::obstacleCar(parts_.car(numbered("ParkedCar", i), parked, p.pose, p.look, true),
                                    p.signal);
        }

        Node& playerPaths = parts_.group("PlayerPaths");
        Node& guides = parts_.group("MovesToParking");
        for (size_t i = 0; i < level_.moves.size(); ++i) {
            const MoveDesc& move = level_.moves[i];
            // Entry i of these four controller lists belongs to move i, so each pass appends
            // exactly once to every one of them.
            controller_.PlayerPaths.emplace_back(
                parts_.path(numbered("PlayerPath", i), playerPaths, move.path));
            controller_.MovesToParking.emplace_back(
                parts_.path(numbered("MoveToParking", i), guides, move.guide));
            controller_.ParkingTypes.push_back(move.parkingType);
            controller_.SettingsTypes.push_back(move.settingsType);
        }
        buildBonuses();
        // Hazards come last: by then the controller's per-move lists are filled and can be read
        // through the template.
        for (const HazardKind* kind : hazardKinds())
            kind->build(parts_);
        // A member is not moved on return by itself; without std::move this would try to copy a
        // unique_ptr and not compile.
        return std::move(prefab_);
    }

private:
    // The bonus of every Energy and Gas move waits at its spot.
    void buildBonuses() {
        Node* holder = nullptr;
        for (size_t i = 0; i < level_.moves.size(); ++i) {
            const MoveDesc& move = level_.moves[i];
            if (move.settingsType == LevelController::SettingsType::Usual)
                continue;
            // Made at the first bonus, so a level whose moves are all Usual gets no empty holder.
            if (!holder)
                holder = &parts_.group("Bonuses");
            if (move.path.points.size() <= static_cast<size_t>(path_point::kSpot))
                throw std::runtime_error("the route of move " + std::to_string(i) +
                                         " has no spot for its bonus");
            // The point is local to the route, so it is turned by the yaw and then shifted: with
            // the pose at (5, 0, 2), yaw 90 and a spot at (0, 0, 10), the bonus stands at (15, 0,
            // 2). Any height is dropped below.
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

    // Declaration order is initialisation order here: root_ needs prefab_, controller_ needs
    // root_, and parts_ needs both the prefab and the controller.
    const LevelDesc& level_;
    std::unique_ptr<Prefab> prefab_;
    Object& root_;
    LevelController& controller_;
    LevelTemplate parts_;
};

} // namespace

std::string numbered(const std::string& name, size_t i) {
    return name + "_" + std::to_string(i);
}

Node& LevelTemplate::group(const std::string& name) {
    return prefab.createObject(name, &prefab.root().node())->node();
}

Object& LevelTemplate::placed(const std::string& name, Node& parent, const Pose& pose) {
    Object& o = *prefab.createObject(name, &parent);
    o.node().setLocalPosition(pose.position);
    o.node().setLocalEulerAngles({0.0f, pose.yaw, 0.0f});
    return o;
}

Object& LevelTemplate::point(const std::string& name, Node& parent, const glm::vec3& position) {
    return placed(name, parent, {position, 0.0f});
}

Object& LevelTemplate::car(const std::string& name, Node& parent, const Pose& pose, const CarLook& look,
                           bool parked) {
    Object& o = placed(name, parent, pose);
    o.setTag(tag::kStaticCar);
    auto* slot = o.addComponent<CarSlot>();
    slot->CarModelIndex = look.model;
    slot->ColorIndex = look.color;
    slot->Parked = parked;
    return o;
}

BezierPathComponent* LevelTemplate::path(const std::string& name, Node& parent, const PathDesc& desc) {
    Object& o = placed(name, parent, desc.pose);
    prefab.createObject("Elements", &o.node());
    // Points that make no route give an empty result; checkPoints() then supplies the reason, put
    // after the object's name, such as PlayerPath_0.
    std::optional<BezierPath> route = BezierPath::create(desc.points);
    if (!route)
        throw std::runtime_error(name + ": " + BezierPath::checkPoints(desc.points));
    return o.addComponent<BezierPathComponent>(std::move(*route));
}

std::unique_ptr<Prefab> buildLevelPrefab(const LevelDesc& level, const std::string& rootName) {
    return Builder(level, rootName).build();
}

} // namespace tv
