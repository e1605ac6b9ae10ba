/*
 * Blends road speed and gear revs into the engine pitch each frame, takes the volume from the
 * driving pedal, and takes the screech from the largest sideways slip among the grounded wheels.
 * The results are stored before the audio service is looked up, so the getters stay current
 * without one. Contact sounds are one-shots outside this path, while the two loops run until they
 * are stopped.
 */
#include "drift_kit/VehicleAudio2017.h"

#include "drift_kit/VehicleController2017.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace tv {

void VehicleAudio2017::onStart() {
    vehicle_ = object().getComponentInParent<VehicleController2017>();
}

void VehicleAudio2017::update(float) {
    const VehicleController2017* car = vehicle_.get();
    if (!car)
        return;
    const float road =
        car->maxSpeed > 0.0f ? std::clamp(car->currentSpeed / car->maxSpeed, 0.0f, 1.0f) : 0.0f;
    const float share = std::clamp(speedShare, 0.0f, 1.0f);
    // With the defaults, 80 of 160 km/h at full revs gives 0.35 * 0.5 + 0.65 * 1 = 0.825, a pitch
    // of about 1.67 before the multiplier.
    const float revs = share * road + (1.0f - share) * car->EngineRevs();
    enginePitch_ = (minPitch + (maxPitch - minPitch) * revs) * pitchMultiplier;
    engineVolume_ = idleVolume + (fullVolume - idleVolume) * car->Throttle();

    float slip = 0.0f;
    for (const VehicleWheel& w : car->wheels) {
        WheelHit hit;
        if (w.collider && w.collider->getGroundHit(hit))
            slip = std::max(slip, std::fabs(hit.sidewaysSlip));
    }
    // The floor keeps the division valid when the two slip limits are equal or swapped. By default
    // a slip of 0.295 gives a level of 0.5.
    const float span = std::max(fullScreechSlip - screechSlip, 1e-3f);
    screech_ = std::clamp((slip - screechSlip) / span, 0.0f, 1.0f);

    AudioService* audio = engine().services().audio;
    if (!audio)
        return;
    audio->setLoop(sounds::kEngine, enginePitch_, engineVolume_);
    if (screech_ > 0.0f)
        audio->setLoop(sounds::kScreech, 0.9f + 0.4f * screech_, screech_ * screechVolume);
    else
        audio->stopLoop(sounds::kScreech);
}

void VehicleAudio2017::onDisable() {
    if (!world())
        return;
    if (AudioService* audio = engine().services().audio) {
        audio->stopLoop(sounds::kEngine);
        audio->stopLoop(sounds::kScreech);
    }
}

void VehicleAudio2017::onContactBegin(const Collision& collision) {
    AudioService* audio = engine().services().audio;
    if (!audio || collision.impulse < bumpImpulse)
        return;
    // With the defaults a bump plays at 0.3 up to an impulse of 900, at 0.5 for 1500, and at full
    // volume from 3000.
    if (collision.impulse >= crashImpulse)
        audio->play(sounds::kCrash, 1.0f);
    else
        audio->play(sounds::kBump, std::clamp(collision.impulse / crashImpulse * 2.0f, 0.3f, 1.0f));
}

} // namespace tv
