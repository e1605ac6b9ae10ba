/*
 * Filters animation events by name, so other events in the same clip have no effect.
 */
#include "hazards/EventAnimManager.h"

#include "common/ScreenKit.h"

namespace tv {

void EventAnimManager::ShowObject() {
    setActive(Object, true);
}

void EventAnimManager::onAnimationEvent(const std::string& function) {
    if (function == kShowEvent)
        ShowObject();
}

} // namespace tv
