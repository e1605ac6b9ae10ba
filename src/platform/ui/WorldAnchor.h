#pragma once
// WorldAnchor: places an interface object at the screen projection of a point
// in the 3D world (a name tag over a car, a praise popup). The point is the
// target's world position plus worldOffset; without a target, this object's
// own node. The object's pivot lands on the projected point; its size and
// offsets are reference pixels, scaled like a default canvas. Under a canvas
// it moves within that canvas; outside any canvas it is an interface root of
// its own, drawn before (below) all canvases. While the point cannot be
// projected (behind the camera, or no projection set) it is hidden.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace tv {

class WorldAnchor final : public ComponentOf<WorldAnchor> {
public:
    Ref<Object> target;
    glm::vec3 worldOffset{0.0f};
    // A root anchor slides back inside the window rather than be cut at its edge.
    bool keepOnScreen = false;

    glm::vec3 worldPoint() const;

    void onCreate() override;
    unsigned phases() const override { return 0; }
};

} // namespace tv
