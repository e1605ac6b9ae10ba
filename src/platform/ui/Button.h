#pragma once
// Button: a control that calls its click handler when a press that began on
// it is released on it. Its tint multiplies the colours of its object and
// everything below it: normal, pressed while held over it, disabled while not
// interactable (its own flag, or a non-interactable UiGroup above it). A
// button that is not interactable still takes the press, so nothing beneath
// it reacts, but it does not click.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <functional>

namespace tv {

class Button final : public ComponentOf<Button> {
public:
    bool interactable = true;
    glm::vec4 normalTint{1.0f};
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    std::function<void()> onClick;
    // A click with a handler sounds a tap; off for a control that must not
    // give itself away.
    bool tapSound = true;

    // Held down by a pointer that is over it now.
    bool pressed() const { return pressed_; }

    unsigned phases() const override { return 0; }
    void onDisable() override { pressed_ = false; }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

} // namespace tv
