/*
 * The default hooks pass each event to its handler if one is set; an override replaces that
 * forwarding.
 */
#include "platform/ui/PointerSurface.h"

namespace tv {

void PointerSurface::onPointerDown(const PointerEvent& e) {
    if (downHandler)
        downHandler(e);
}

void PointerSurface::onDrag(const PointerEvent& e) {
    if (dragHandler)
        dragHandler(e);
}

void PointerSurface::onPointerUp(const PointerEvent& e) {
    if (upHandler)
        upHandler(e);
}

} // namespace tv
