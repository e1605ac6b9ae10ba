/*
 * Turns the follower's state into two looping sounds each frame. The driving test gates both, and
 * the results are stored before the audio service is looked up, so the getters stay correct
 * without one.
 */
#include "driving/DriveSound.h"

#include "driving/PathFolower.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"
#include "platform/bezier/BezierPathComponent.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace tv {

bool DriveSound::driving() const {
    const PathFolower* f = pathFolower.get();
    if (!f || !f->IsMoving || f->LoseBool || !f->currentPath)
        return false;
    return f->Position < f->currentPath->length() * PathFolower::kParkedShare;
}

void DriveSound::update(float) {
    const bool on = driving();
    const PathFolower* f = pathFolower.get();
    if (on) {
        // Speed is metres per physics step: with a 0.02 s step, 0.24 becomes 12 m/s, half of a
        // fullSpeed of 24, so the pitch is 0.8 + 1.0 * 0.5 = 1.3.
        const float metresPerSecond = f->Speed / engine().fixedDeltaTime();
        const float share = fullSpeed > 0.0f ? std::clamp(metresPerSecond / fullSpeed, 0.0f, 1.0f) : 1.0f;
        enginePitch_ = idlePitch + (topPitch - idlePitch) * share;
    } else {
        enginePitch_ = 0.0f;
    }
    // Testing on first also keeps a null follower from being read.
    screeching_ = on && f->DriftEffectActive;

    AudioService* audio = engine().services().audio;
    if (!audio)
        return;
    if (on)
        audio->setLoop(sounds::kEngine, enginePitch_, engineVolume);
    else
        audio->stopLoop(sounds::kEngine);
    if (screeching_)
        audio->setLoop(sounds::kScreech, 1.0f, screechVolume);
    else
        audio->stopLoop(sounds::kScreech);
}

void DriveSound::onDisable() {
    enginePitch_ = 0.0f;
    screeching_ = false;
    if (!world())
        return;
    if (AudioService* audio = engine().services().audio) {
        audio->stopLoop(sounds::kEngine);
        audio->stopLoop(sounds::kScreech);
    }
}

} // namespace tv
