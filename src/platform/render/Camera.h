#pragma once
// A camera at its object's placement looking along the node's forward (+z),
// with x to the right on screen. Cameras draw in order of depth; a camera
// with a target texture draws into it instead of the screen.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace tv {

class RenderTarget;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

enum class ClearMode { Color, DepthOnly, Nothing };

class Camera : public ComponentOf<Camera> {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view height, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    // Bit n draws objects on layer n.
    uint32_t cullingMask = 0xffffffffu;
    ClearMode clearMode = ClearMode::Color;
    glm::vec4 clearColor{0.62f, 0.80f, 0.93f, 1.0f};
    std::shared_ptr<RenderTarget> targetTexture;
    // With a target texture: draw only in frames whose interface shows that
    // texture (pictures on panels and cards that are mostly out of sight;
    // the picture's memory is not touched until then).
    bool onlyWhenShown = false;

    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
    }

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;

    // The pixel size the camera draws: its target texture's, else the screen's.
    glm::vec2 pixelSize() const;

    // A ray from the camera through a pixel (origin top left); the origin
    // lies on the near plane.
    Ray screenPointToRay(glm::vec2 pixel) const { return screenPointToRay(pixel, pixelSize()); }
    Ray screenPointToRay(glm::vec2 pixel, glm::vec2 viewSize) const;
    // Pixel position (origin top left) of a world point; z is its distance
    // in front of the camera along the view direction.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const {
        return worldToScreenPoint(world, pixelSize());
    }
    glm::vec3 worldToScreenPoint(const glm::vec3& world, glm::vec2 viewSize) const;

    // Frames the renderer has drawn this camera in (frames are drawn only
    // when someone looks: not every frame of a headless run).
    int framesDrawn() const { return framesDrawn_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    unsigned phases() const override { return 0; }

private:
    friend class Renderer;
    mutable int framesDrawn_ = 0;
};

// The world's sun: a directional light along its node's forward, with a
// soft sky/ground ambient. Without one the renderer uses the same defaults.
class Light : public ComponentOf<Light> {
public:
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 0.75f;
    glm::vec3 ambientSky{0.62f, 0.66f, 0.74f};
    glm::vec3 ambientGround{0.40f, 0.38f, 0.36f};

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    unsigned phases() const override { return 0; }
};

} // namespace tv
