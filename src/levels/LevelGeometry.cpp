#include "levels/LevelGeometry.h"

#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace tv {

namespace {

const glm::vec3 kAsphalt{0.27f, 0.28f, 0.30f};
const glm::vec3 kConcreteFloor{0.52f, 0.52f, 0.50f};
const glm::vec3 kPaint{0.94f, 0.94f, 0.92f};
const glm::vec3 kConcreteWall{0.72f, 0.71f, 0.67f};
const glm::vec3 kPillar{0.80f, 0.78f, 0.73f};
const glm::vec3 kPlanterBox{0.55f, 0.42f, 0.30f};
const glm::vec3 kPlanterGreen{0.33f, 0.58f, 0.30f};
const glm::vec3 kKerb{0.96f, 0.80f, 0.18f};
const glm::vec3 kBooth{0.28f, 0.50f, 0.78f};

// Painted lines sit just above the ground so they never flicker into it.
constexpr float kPaintLift = 0.01f;
// Cars ride on their wheels with their bodies' colliders clear of the
// ground (a truck's by 0.8 m): an obstacle's collider reaches at least this
// high, so that a car touching a low kerb or planter touches it.
constexpr float kCarBodyReach = 1.0f;
constexpr float kLineWidth = 0.12f;

void show(Object& object, const MeshBuilder& mesh) {
    object.addComponent<MeshRenderer>(mesh.buildShared(), Material::make(glm::vec4(1.0f), object.name()));
}

glm::mat4 at(float x, float y, float z) {
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}

void stripe(MeshBuilder& mesh, float x, float z, float width, float length) {
    mesh.transform(at(x, kPaintLift, z)).box({width, 0.005f, length});
}

} // namespace

void attachGroundGeometry(Object& ground, const LevelDesc& level) {
    MeshBuilder mesh;
    mesh.color(level.surface == GroundSurface::Asphalt ? kAsphalt : kConcreteFloor)
        .transform(at(0.0f, -0.05f, 0.0f))
        .box({level.lotSize.x, 0.1f, level.lotSize.y});
    show(ground, mesh);
    auto* floor = ground.addComponent<BoxCollider>();
    floor->setSize({level.lotSize.x, 0.1f, level.lotSize.y});
    floor->setCenter({0.0f, -0.05f, 0.0f});
}

void attachMarkingGeometry(Object& marking, const MarkingDesc& desc) {
    MeshBuilder mesh;
    mesh.color(kPaint);
    const float w = desc.size.x;
    const float l = desc.size.y;
    switch (desc.kind) {
    case MarkingKind::Bay:
        // Both sides and the far end; the near end (local -z) is the entry.
        stripe(mesh, -w / 2, 0.0f, kLineWidth, l);
        stripe(mesh, w / 2, 0.0f, kLineWidth, l);
        stripe(mesh, 0.0f, l / 2, w + kLineWidth, kLineWidth);
        break;
    case MarkingKind::Line:
        stripe(mesh, 0.0f, 0.0f, w, l);
        break;
    case MarkingKind::Arrow: {
        const float head = std::min(l * 0.4f, w * 1.5f);
        stripe(mesh, 0.0f, -head / 2, w * 0.35f, l - head);
        const float y = kPaintLift + 0.004f;
        const float tipZ = l / 2;
        mesh.resetTransform().triangle({-w / 2, y, tipZ - head}, {0.0f, y, tipZ}, {w / 2, y, tipZ - head});
        break;
    }
    }
    show(marking, mesh);
}

void attachObstacleGeometry(Object& obstacle, const ObstacleDesc& desc) {
    MeshBuilder mesh;
    const glm::vec3 s = desc.size;
    const glm::mat4 centre = at(0.0f, s.y / 2, 0.0f);
    const glm::vec3 colour = desc.kind == ObstacleKind::Wall     ? kConcreteWall
                             : desc.kind == ObstacleKind::Pillar ? kPillar
                             : desc.kind == ObstacleKind::Kerb   ? kKerb
                             : desc.kind == ObstacleKind::Booth  ? kBooth
                                                                 : kPlanterBox;
    mesh.color(colour).transform(centre);
    if (desc.shape == ObstacleShape::Cylinder)
        mesh.transform(glm::rotate(centre, glm::radians(90.0f), {0, 0, 1})).cylinder(s.x / 2, s.y, 16, 0.02f);
    else
        mesh.box(s, std::min(0.04f, std::min(s.x, s.z) * 0.1f));
    if (desc.kind == ObstacleKind::Planter) {
        // Greenery on top, a little inside the rim.
        mesh.color(kPlanterGreen).transform(at(0.0f, s.y + 0.15f, 0.0f));
        if (desc.shape == ObstacleShape::Cylinder)
            mesh.transform(glm::rotate(at(0.0f, s.y + 0.15f, 0.0f), glm::radians(90.0f), {0, 0, 1}))
                .cylinder(s.x * 0.42f, 0.3f, 12, 0.05f);
        else
            mesh.box({s.x * 0.85f, 0.3f, s.z * 0.85f}, 0.05f);
    }
    show(obstacle, mesh);

    const float reach = std::max(s.y, kCarBodyReach);
    if (desc.shape == ObstacleShape::Cylinder) {
        // The caps reach below the ground and above the top, so the sides are
        // straight over the whole height a car can touch.
        auto* shape = obstacle.addComponent<CapsuleCollider>();
        shape->setRadius(s.x / 2);
        shape->setHeight(reach + s.x);
        shape->setCenter({0.0f, reach / 2, 0.0f});
    } else {
        auto* shape = obstacle.addComponent<BoxCollider>();
        shape->setSize({s.x, reach, s.z});
        shape->setCenter({0.0f, reach / 2, 0.0f});
    }
}

} // namespace tv
