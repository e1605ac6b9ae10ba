/*
 * Derives view and projection matrices from a camera's node and lens fields and uses them to map
 * pixels to world rays and world points to pixels. Cameras and lights also join their world's
 * RenderScene lists when enabled and leave them when disabled.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderTarget.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace tv {

glm::mat4 Camera::viewMatrix() const {
    // Rigid part only: a scaled camera object must not distort the view.
    // Camera space keeps the node's axes (x right, y up, z forward), which
    // is why the projections below are the left-handed ones.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // These limits keep the matrix invertible for odd settings: near 5 with far 1 gives a far
    // plane of 5.001.
    aspect = std::max(aspect, 1e-4f);
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n + 1e-3f);
    if (orthographic) {
        const float h = std::max(orthographicSize, 1e-4f);
        // Size 5 at aspect 0.5 shows 10 units of height and 5 of width.
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-2f, 179.0f)), aspect, n, f);
}

glm::vec2 Camera::pixelSize() const {
    if (targetTexture)
        return glm::vec2(targetTexture->size());
    if (World* w = world())
        return glm::vec2(w->engine().input().screenSize());
    return {540.0f, 960.0f};
}

Ray Camera::screenPointToRay(glm::vec2 pixel, glm::vec2 viewSize) const {
    viewSize = glm::max(viewSize, glm::vec2(1.0f));
    const glm::mat4 inv = glm::inverse(projectionMatrix(viewSize.x / viewSize.y) * viewMatrix());
    // Pixel y runs down and device y up, hence the flip: in a 200x100 view, pixel (50, 25) becomes
    // (-0.5, 0.5).
    const glm::vec2 ndc(2.0f * pixel.x / viewSize.x - 1.0f, 1.0f - 2.0f * pixel.y / viewSize.y);
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse of a perspective matrix leaves w different from 1, so both points need this
    // division before they are subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, glm::vec2 viewSize) const {
    viewSize = glm::max(viewSize, glm::vec2(1.0f));
    const glm::vec4 clip = projectionMatrix(viewSize.x / viewSize.y) * viewMatrix() * glm::vec4(world, 1.0f);
    // Avoids dividing by zero for points level with the camera. Points behind it keep a negative w
    // and land mirrored on screen; their negative distance tells them apart.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    const float distance = glm::dot(world - node().position(), node().forward());
    return {(ndc.x + 1.0f) * 0.5f * viewSize.x, (1.0f - ndc.y) * 0.5f * viewSize.y, distance};
}

void Camera::onEnable() {
    if (World* w = world())
        RenderScene::add(w->system<RenderScene>().cameras, this);
}

void Camera::onDisable() {
    if (World* w = world())
        if (auto* scene = w->findSystem<RenderScene>())
            RenderScene::remove(scene->cameras, this);
}

void Light::onEnable() {
    if (World* w = world())
        RenderScene::add(w->system<RenderScene>().lights, this);
}

void Light::onDisable() {
    if (World* w = world())
        if (auto* scene = w->findSystem<RenderScene>())
            RenderScene::remove(scene->lights, this);
}

} // namespace tv
