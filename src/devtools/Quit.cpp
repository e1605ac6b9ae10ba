#include "devtools/Quit.h"

#include "platform/core/Engine.h"

namespace tv {

void Quit::update(float) {
    Engine& e = engine();
    if (!e.input().backPressed())
        return;
    // Leaving the foreground first saves the profile, as a phone does on the way out.
    e.setFocus(false);
    e.quit();
}

} // namespace tv
