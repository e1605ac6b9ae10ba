#include "fog/FowBase.h"

#include "fog/FowUnit.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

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
    // Read from the mesh when the density is first worked out, that is when
    // the plane is first drawn: a run that draws nothing never builds it.
    fogPlaneVertices.clear();
    fogPlaneColors.clear();
    cleared_.clear();
    planeFilled_ = false;
    planeRead_ = false;
}

void FowBase::readPlane() {
    planeRead_ = true;
    for (const Vertex& v : fogPlaneMesh->vertices())
        fogPlaneVertices.push_back(v.position);
    fogPlaneColors.assign(fogPlaneVertices.size(), color_fog);
    index_ = FowPlaneIndex(fogPlaneVertices);
    cover_ = FowPlaneCover(fogPlaneMesh->indices(), fogPlaneVertices.size());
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
    const Node& plane = fogPlane->node();
    const glm::vec3 planePosition = plane.position();
    std::vector<Hole> holes;
    for (const FowUnit* unit : units()) {
        // A unit with no radius would divide by zero; it clears nothing.
        if (!(unit->radius > 0.0f))
            continue;
        holes.push_back({referencePoint(unit->node().position(), planePosition), 50.0f * unit->edgeSharpness,
                         unit->radius * unit->radius});
    }
    if (!fogPlaneMesh) {
        applyDensity(plane.localToWorld(), holes);
        return;
    }
    // Worked out when the mesh is next read (drawn), from the places noted now.
    fogPlaneMesh->deferColorEdit(
        [this, alive = lifetimeToken(), toWorld = plane.localToWorld(), holes = std::move(holes)](Mesh&) {
            if (!alive.expired())
                applyDensity(toWorld, holes);
        });
}

void FowBase::collectNear(const glm::mat4& toWorld, const Hole& hole) {
    // a < 1 exactly where the squared distance is below radius2 + core:
    // an ellipsoid in the plane's local space, whose box the index scans.
    const float reach2 = hole.radius2 + hole.core;
    if (!(reach2 > 0.0f))
        return;
    const glm::mat3 linear(toWorld);
    const float det = glm::determinant(linear);
    constexpr float kAll = std::numeric_limits<float>::infinity();
    if (!(std::abs(det) > 1e-20f)) {
        index_.collect(glm::vec3(-kAll), glm::vec3(kAll), near_);
        return;
    }
    const glm::mat3 inverse = glm::inverse(linear);
    const glm::vec3 local = inverse * (hole.centre - glm::vec3(toWorld[3]));
    // Half extent along local axis i: the reach times the length of row i
    // of the inverse; widened a little so rounding never drops a vertex.
    const glm::mat3 rows = glm::transpose(inverse);
    const float reach = std::sqrt(reach2) * 1.01f;
    const glm::vec3 half(glm::length(rows[0]) * reach, glm::length(rows[1]) * reach,
                         glm::length(rows[2]) * reach);
    index_.collect(local - half, local + half, near_);
}

void FowBase::applyDensity(const glm::mat4& toWorld, const std::vector<Hole>& holes) {
    PhaseScope scope(engine().phaseTimes(), tv::Phase::Fog);
    if (fogPlaneMesh && !planeRead_)
        readPlane();
    // Back to full fog where units cleared it last time.
    std::vector<uint32_t> changed = std::move(cleared_);
    cleared_.clear();
    for (uint32_t i : changed)
        fogPlaneColors[i].a = 1.0f;
    if (!planeFilled_) {
        for (glm::vec4& c : fogPlaneColors)
            c.a = 1.0f;
    }

    for (const Hole& hole : holes) {
        // A unit off every number (a broken position) clears nothing.
        if (glm::any(glm::isnan(hole.centre)) || glm::any(glm::isinf(hole.centre)))
            continue;
        near_.clear();
        collectNear(toWorld, hole);
        for (uint32_t i : near_) {
            const glm::vec3 d = glm::vec3(toWorld * glm::vec4(fogPlaneVertices[i], 1.0f)) - hole.centre;
            // Unclamped: a value below 0 keeps the core clear further out
            // once the colours are blended between vertices.
            const float a = (glm::dot(d, d) - hole.core) / hole.radius2;
            float& alpha = fogPlaneColors[i].a;
            if (a < alpha) {
                if (alpha == 1.0f)
                    cleared_.push_back(i);
                alpha = a;
            }
        }
    }
    if (!fogPlaneMesh)
        return;
    if (!planeFilled_) {
        fogPlaneMesh->setColors(fogPlaneColors);
        fogPlaneMesh->setIndices(cover_.indices(fogPlaneColors));
        planeFilled_ = true;
        return;
    }
    if (changed.empty() && cleared_.empty())
        return;
    fogPlaneMesh->setIndices(cover_.indices(fogPlaneColors));
    // Written in runs of nearby vertices: one upload a run.
    changed.insert(changed.end(), cleared_.begin(), cleared_.end());
    std::sort(changed.begin(), changed.end());
    constexpr uint32_t kGap = 8;
    for (size_t k = 0; k < changed.size();) {
        const uint32_t first = changed[k];
        uint32_t last = first;
        while (++k < changed.size() && changed[k] <= last + kGap)
            last = changed[k];
        fogPlaneMesh->setColors(first, fogPlaneColors.data() + first, last - first + 1);
    }
}

} // namespace tv
