#include "devtools/DebugPanelTaps.h"

#include "platform/core/Engine.h"
#include "ui/UiController.h"

namespace tv {

void DebugPanelTaps::Tap() {
    const double now = world() ? engine().time() : 0.0;
    // The pause is measured from the previous tap, so five taps 0.9 s apart count although they
    // span 3.6 s.
    if (taps_ > 0 && now - lastTap_ > TapWindow)
        taps_ = 0;
    lastTap_ = now;
    if (++taps_ < TapsNeeded)
        return;
    taps_ = 0;
    if (uiController)
        uiController->TestAddMoney();
}

} // namespace tv
