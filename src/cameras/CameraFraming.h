#pragma once
// Where the play camera stands under its rig so that a move reads well: the
// whole lot on the screen, and the move's car and target bay in the band of
// the screen that the interface leaves clear. The camera keeps its turn;
// only its place under the rig changes.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace tv {

struct FramingView {
    // The rig's pose once its glide is over (the move's path node).
    glm::vec3 rigPosition{0.0f};
    glm::quat rigRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The camera's turn under the rig, and its place there before framing.
    glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 cameraPosition{0.0f};
    // Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    // The window, pixels.
    glm::vec2 screen{540.0f, 960.0f};
    // The band clear of the interface, pixels from the top of the window.
    float clearTop = 0.0f;
    float clearBottom = 960.0f;
    // Kept free at the window's sides and inside the clear band, pixels.
    float margin = 8.0f;
};

// The camera's place under the rig that shows every `whole` point on the
// window and every `clear` point inside the clear band, as close to the
// lot as that allows; empty when no place does (or there is nothing to show).
std::optional<glm::vec3> framedCameraPosition(const FramingView& view, const std::vector<glm::vec3>& whole,
                                              const std::vector<glm::vec3>& clear);

} // namespace tv
