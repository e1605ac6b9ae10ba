/*
 * Null-tolerant helpers for screens and components, where a missing object, world or service makes
 * the call do nothing, plus the minutes-and-seconds text for timers.
 */
#include "common/ScreenKit.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <cstdio>

namespace tv {

namespace {

std::string twoDigits(int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02lld", value < 0 ? "-" : "",
                  static_cast<long long>(value < 0 ? -value : value));
    return buffer;
}

} // namespace

std::string minutesSeconds(int64_t seconds) {
    // Integer division truncates towards zero, so negatives are rounded away from it by hand to
    // keep the seconds in 0 to 59: -61 gives -(120 / 60) = -2 minutes and -61 + 120 = 59 seconds,
    // "-02:59".
    const int64_t minutes = seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
    return twoDigits(minutes) + ":" + twoDigits(seconds - 60 * minutes);
}

void setActive(const Ref<Object>& object, bool active) {
    if (object)
        object->setActive(active);
}

void pulse(const Component& owner, HapticPulse kind) {
    if (!owner.world())
        return;
    if (Haptics* haptics = owner.engine().services().haptics)
        haptics->pulse(kind, owner.engine().time());
}

void playSound(const Component& owner, const std::string& name, float volume) {
    if (!owner.world())
        return;
    if (AudioService* audio = owner.engine().services().audio)
        audio->play(name, volume);
}

} // namespace tv
