#pragma once
// PointerSurface: the play area's input. Pointer presses that no interface
// widget takes go to every active PointerSurface of the world, and the drag
// and release of such a press follow it there. Use the handlers, or derive
// and override the hooks.

#include "platform/core/Component.h"
#include "platform/input/Input.h"

#include <functional>

namespace tv {

class PointerSurface : public ComponentOf<PointerSurface> {
public:
    std::function<void(const PointerEvent&)> downHandler;
    std::function<void(const PointerEvent&)> dragHandler;
    std::function<void(const PointerEvent&)> upHandler;

    virtual void onPointerDown(const PointerEvent& e);
    virtual void onDrag(const PointerEvent& e);
    virtual void onPointerUp(const PointerEvent& e);
};

} // namespace tv
