#include "platform/input/Input.h"

namespace tv {

void Input::pushPointer(PointerPhase phase, glm::vec2 position) {
    // A drag or release without a press (a window that gained focus under a
    // held button) carries no gesture: drop it.
    if (phase != PointerPhase::Down && !pointerHeld_)
        return;
    if (phase == PointerPhase::Down && pointerHeld_)
        phase = PointerPhase::Drag;
    if (phase == PointerPhase::Down)
        ++presses_;
    pointerHeld_ = phase != PointerPhase::Up;
    pointerPosition_ = position;
    events_.push_back({phase, position});
}

void Input::setKey(int scancode, bool down) {
    if (down) {
        if (!held_.count(scancode))
            pressed_.insert(scancode);
        held_.insert(scancode);
    } else {
        held_.erase(scancode);
    }
}

void Input::beginFrame() {
    pressed_.clear();
}

std::vector<PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> out;
    out.swap(events_);
    return out;
}

} // namespace tv
