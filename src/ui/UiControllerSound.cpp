/*
 * Flips the sound, then reads the state back from the audio service so that the saved setting and
 * the off mark both follow it.
 */
#include "ui/UiController.h"

#include "common/ScreenKit.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "profile/SaveSystem.h"

namespace tv {

void UiController::SetSound() {
    AudioService* audio = world() ? engine().services().audio : nullptr;
    if (!audio)
        return;
    audio->setEnabled(!audio->enabled());
    MediumPulse();
    const bool on = audio->enabled();
    SaveSystem::SetSound(on);
    setActive(SoundOffMark, !on);
}

} // namespace tv
