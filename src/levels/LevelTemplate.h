#pragma once
// A level's template while it is being built, as each part of the build sees
// it (levels/LevelPrefab.h builds it; each hazard kind lays its own part out
// with these helpers).

#include "levels/LevelFile.h"
#include "platform/core/ObjectStore.h"

#include <cstddef>
#include <string>

namespace tv {

class BezierPathComponent;
class LevelController;

// "<name>_<i>", the name of an entry of a list.
std::string numbered(const std::string& name, size_t i);

class LevelTemplate {
public:
    LevelTemplate(const LevelDesc& level, Prefab& prefab, LevelController& controller)
        : level(level), prefab(prefab), controller(controller) {}

    const LevelDesc& level;
    Prefab& prefab;
    LevelController& controller;

    // A holder object of that name under the level's root.
    Node& group(const std::string& name);
    // An object at the pose, in the parent's space.
    Object& placed(const std::string& name, Node& parent, const Pose& pose);
    // An object at the position, in the parent's space.
    Object& point(const std::string& name, Node& parent, const glm::vec3& position);
    // A car slot tagged "StaticCar": the car of that look is put there when
    // the level is dressed, braked when `parked`, else free for a mover to drive.
    Object& car(const std::string& name, Node& parent, const Pose& pose, const CarLook& look, bool parked);
    // A path object at the route's pose whose first child holds its route
    // markers; throws std::runtime_error for points that make no route.
    BezierPathComponent* path(const std::string& name, Node& parent, const PathDesc& desc);
};

} // namespace tv
