/*
 * Keeps a queue of past positions, oldest first, and lists the trail in the world's RenderScene
 * while it is enabled.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/render/RenderScene.h"

namespace tv {

void TrailRenderer::setEmitting(bool on) {
    if (on && !emitting_)
        newSegment_ = true;
    emitting_ = on;
}

void TrailRenderer::advance(float dt) {
    for (Point& p : points_)
        p.age += dt;
    // Points join at the back with age 0 and age equally, so the first one still young enough ends
    // the search.
    while (!points_.empty() && points_.front().age >= lifetime)
        points_.pop_front();
    // The point it was joined to may just have gone.
    if (!points_.empty())
        points_.front().startsSegment = true;
    if (!emitting_)
        return;
    const glm::vec3 here = object().node().position();
    if (newSegment_ || points_.empty()) {
        points_.push_back({here, 0.0f, true});
        newSegment_ = false;
        return;
    }
    // Measured from the last recorded point, so slow movement adds up: at 0.1, steps of 0.04
    // record on the third.
    if (glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, 0.0f, false});
}

void TrailRenderer::onEnable() {
    if (World* w = world())
        RenderScene::add(w->system<RenderScene>().trails, this);
}

void TrailRenderer::onDisable() {
    if (World* w = world())
        if (auto* scene = w->findSystem<RenderScene>())
            RenderScene::remove(scene->trails, this);
}

} // namespace tv
