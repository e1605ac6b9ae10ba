#pragma once
// Input state of one frame: pointer events (mouse, one finger, or script
// steps) in screen pixels with the origin at the top left, keys held and keys
// pressed this frame, and the screen size. The window (or the script runner)
// feeds it; the interface system takes the pointer events each frame.

#include <glm/glm.hpp>

#include <set>
#include <vector>

namespace tv {

enum class PointerPhase { Down, Drag, Up };

struct PointerEvent {
    PointerPhase phase;
    glm::vec2 position;
};

class Input {
public:
    // Keys are SDL scancodes; Escape is also the back key.
    static constexpr int kBackKey = 41; // SDL_SCANCODE_ESCAPE
    // Letter and arrow keys by scancode (checked against SDL's in SdlWindow.cpp).
    static constexpr int kKeyA = 4;
    static constexpr int kKeyD = 7;
    static constexpr int kKeyS = 22;
    static constexpr int kKeyW = 26;
    static constexpr int kKeyRight = 79;
    static constexpr int kKeyLeft = 80;
    static constexpr int kKeyDown = 81;
    static constexpr int kKeyUp = 82;
    static constexpr int kKeySpace = 44;

    void pushPointer(PointerPhase phase, glm::vec2 position);
    void setKey(int scancode, bool down);

    // Drops the per-frame state; called at the start of each frame before
    // new events arrive.
    void beginFrame();
    // Pointer events that arrived since the last take, in order.
    std::vector<PointerEvent> takePointerEvents();

    bool pointerHeld() const { return pointerHeld_; }
    // Presses since the start: a tap between two frames counts, though the
    // pointer is no longer held when the frame looks.
    unsigned long long presses() const { return presses_; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    bool keyHeld(int scancode) const { return held_.count(scancode) != 0; }
    bool keyPressed(int scancode) const { return pressed_.count(scancode) != 0; }
    bool backPressed() const { return keyPressed(kBackKey); }

    glm::ivec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }

private:
    std::vector<PointerEvent> events_;
    std::set<int> held_;
    std::set<int> pressed_;
    glm::vec2 pointerPosition_{0.0f};
    glm::ivec2 screenSize_{540, 960};
    bool pointerHeld_ = false;
    unsigned long long presses_ = 0;
};

} // namespace tv
