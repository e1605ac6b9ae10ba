#include "fog/Player.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/ImmediateLabels.h"

namespace tv {

namespace {

// Small enough for the longer hint to stay on one line of its 200-pixel box.
constexpr float kFontSize = 14.0f;

} // namespace

void Player::update(float dt) {
    const Input& input = engine().input();
    // A wins over D, S over W.
    float x = 0.0f, z = 0.0f;
    if (input.keyHeld(Input::kKeyA))
        x = -1.0f;
    else if (input.keyHeld(Input::kKeyD))
        x = 1.0f;
    if (input.keyHeld(Input::kKeyS))
        z = -1.0f;
    else if (input.keyHeld(Input::kKeyW))
        z = 1.0f;
    node().translate(glm::vec3(x, 0.0f, z) * dt * movementspeed);
}

void Player::lateUpdate(float) {
    auto& labels = world()->system<ImmediateLabels>();
    const glm::vec4 white(1.0f);
    labels.drawLabel(ScreenRect::fromXywh(10, 10, 200, 25), "WASD to move player", white, kFontSize);
    labels.drawLabel(ScreenRect::fromXywh(10, 35, 200, 25), "Arrow keys to move camera", white, kFontSize);
}

} // namespace tv
