/*
 * Passes the duration from rumbleShape to the browser's vibration call; in a build without
 * Emscripten, play does nothing.
 */
#include "platform/services/WebVibration.h"

#include "platform/services/SdlRumbleBackend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tv {

void WebVibration::play(HapticPulse kind) {
#ifdef __EMSCRIPTEN__
    const auto ms = static_cast<int>(rumbleShape(kind).durationMs);
    EM_ASM(
        {
            if (navigator.vibrate)
                navigator.vibrate($0);
        },
        ms);
#else
    (void)kind;
#endif
}

} // namespace tv
