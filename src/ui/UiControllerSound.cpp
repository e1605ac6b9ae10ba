/*
 * Flips the haptics and sound settings through one shared routine, saving the new state and
 * updating its off mark.
 */
#include "ui/UiController.h"

#include "common/ScreenKit.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/services/Haptics.h"
#include "profile/SaveSystem.h"

namespace tv {

template <class Service>
void UiController::FlipSwitch(Service* service, void (*store)(bool), const Ref<Object>& offMark) {
    // Without a world there is no service, and neither save nor mark changes.
    if (!service)
        return;
    service->setEnabled(!service->enabled());
    MediumPulse();
    // What is stored is the service's own state.
    store(service->enabled());
    setActive(offMark, !service->enabled());
}

void UiController::SetHaptic() {
    FlipSwitch(world() ? engine().services().haptics : nullptr, SaveSystem::SetHaptic, HapticsOffMark);
}

void UiController::SetSound() {
    FlipSwitch(world() ? engine().services().audio : nullptr, SaveSystem::SetSound, SoundOffMark);
}

} // namespace tv
