/*
 * Helpers that test the reference, world or service before using it, so callers can pass unset
 * objects and components outside a world. Where something is missing the call does nothing, and no
 * failure is reported back.
 */
#include "common/ScreenKit.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace tv {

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
