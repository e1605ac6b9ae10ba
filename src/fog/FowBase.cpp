#include "fog/FowBase.h"

#include "fog/FowUnit.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <iostream>

namespace tv {

void FowBase::copyProjection(Camera&, const Camera&) const {}

void FowBase::onStart() {
    if (const Object* parent = object().parentObject())
        mainCamera = parent->getComponent<Camera>();
    fowCamera = object().getComponent<Camera>();
    if (fowCamera && mainCamera) {
        // One step later in the draw order: the fog covers the finished view.
        fowCamera->depth = mainCamera->depth + 1.0f;
        fowCamera->farClip = mainCamera->farClip;
        fowCamera->nearClip = mainCamera->nearClip;
        copyProjection(*fowCamera, *mainCamera);
    }

    if (!fowPlaneTemplate)
        return;
    fogPlane = world()->instantiate(fowPlaneTemplate->root());
    if (fogPlane->layer() == 0)
        std::cerr << "Error: Fog plane is missing the FOW layer!\n";

    auto* renderer = fogPlane->getComponentInChildren<MeshRenderer>(true);
    if (!renderer || !renderer->mesh)
        return;
    // The plane gets its own mesh and material: the template's stay as laid
    // out, and two fogs made from one template do not paint each other.
    fogPlaneMesh = std::make_shared<Mesh>(*renderer->mesh);
    renderer->mesh = fogPlaneMesh;
    for (auto& material : renderer->materials) {
        if (!material)
            continue;
        material = std::make_shared<Material>(*material);
        material->setColor("_TintColor", color_fog);
    }
    fogPlaneVertices.clear();
    for (const Vertex& v : fogPlaneMesh->vertices())
        fogPlaneVertices.push_back(v.position);
    fogPlaneColors.assign(fogPlaneVertices.size(), color_fog);
}

void FowBase::update(float dt) {
    if (fogPlane) {
        Node& plane = fogPlane->node();
        placePlane(plane, node().position());
        plane.setLocalScale(fowPlaneScale);
    }
    if (fowCamera && mainCamera)
        fowCamera->fieldOfView = mainCamera->fieldOfView;
    if (!fogPlane)
        return;

    updateTimer -= dt;
    if (updateTimer > 0.0f)
        return;
    updateTimer = updateFrequency;
    recompute();
}

void FowBase::recompute() {
    for (glm::vec4& c : fogPlaneColors)
        c.a = 1.0f;
    const Node& plane = fogPlane->node();
    const glm::mat4& toWorld = plane.localToWorld();
    std::vector<glm::vec3> world;
    world.reserve(fogPlaneVertices.size());
    for (const glm::vec3& v : fogPlaneVertices)
        world.push_back(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
    const glm::vec3 planePosition = plane.position();

    for (const FowUnit* unit : units()) {
        // A unit with no radius would divide by zero; it clears nothing.
        if (!(unit->radius > 0.0f))
            continue;
        const glm::vec3 centre = referencePoint(unit->node().position(), planePosition);
        const float core = 50.0f * unit->edgeSharpness;
        const float radius2 = unit->radius * unit->radius;
        for (size_t i = 0; i < world.size(); ++i) {
            const glm::vec3 d = world[i] - centre;
            // Unclamped: a value below 0 keeps the core clear further out
            // once the colours are blended between vertices.
            const float a = (glm::dot(d, d) - core) / radius2;
            fogPlaneColors[i].a = std::min(fogPlaneColors[i].a, a);
        }
    }
    if (fogPlaneMesh)
        fogPlaneMesh->setColors(fogPlaneColors);
}

} // namespace tv
