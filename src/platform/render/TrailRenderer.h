#pragma once
// A ribbon of the object's recent positions laid flat on the ground: skid
// marks. While emitting it drops a point whenever the object has moved far
// enough; points fade and vanish after their lifetime. Stopping and starting
// again begins a new, separate mark.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <deque>

namespace tv {

class TrailRenderer : public ComponentOf<TrailRenderer> {
public:
    struct Point {
        glm::vec3 position{0.0f};
        float age = 0.0f;
        bool startsSegment = false; // not joined to the point before it
    };

    float width = 0.22f;
    float lifetime = 3.0f; // seconds
    glm::vec4 color{0.12f, 0.12f, 0.14f, 0.55f};
    float minVertexDistance = 0.1f;
    float groundOffset = 0.02f; // lifts the ribbon above the ground

    void setEmitting(bool on);
    bool emitting() const { return emitting_; }
    void clear() { points_.clear(); }
    const std::deque<Point>& points() const { return points_; }

    // Ages the points by dt and records the object's position when
    // emitting; lateUpdate() calls it every frame.
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    void lateUpdate(float dt) override { advance(dt); }
    unsigned phases() const override { return kLateUpdate; }

private:
    std::deque<Point> points_;
    bool emitting_ = true;
    bool newSegment_ = true;
};

} // namespace tv
