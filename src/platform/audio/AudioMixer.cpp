/*
 * Turns every one-shot sound into a clip once, in the constructor, and from then on only changes
 * small state that render() turns into samples. A one-shot voice is a cursor into a clip the mixer
 * holds, while a loop is a live synth with current and target values. Requests write the targets,
 * and render() moves the current values towards them sample by sample, then drops the voices and
 * loops that have ended.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Loops reach their new pitch and volume within a few tens of milliseconds:
// quick enough to follow the car, slow enough not to click.
constexpr float kGlideSeconds = 0.03f;
constexpr float kSilent = 1e-4f;
constexpr float kMasterGain = 0.8f;

float volumeOf(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

} // namespace

// The glide is the share of the remaining distance covered per sample: at 48000 Hz it is 1 -
// exp(-1/1440), about 0.0007, so 1440 samples (30 ms) cover about 63% of the way. Rates are raised
// to 8000, below which the synth functions return nothing.
AudioMixer::AudioMixer(int sampleRate)
    : rate_(std::max(sampleRate, 8000)),
      glide_(1.0f - std::exp(-1.0f / (kGlideSeconds * static_cast<float>(std::max(sampleRate, 8000))))) {
    for (const std::string& name : oneShotSoundNames())
        clips_[name] = synthesizeSound(name, rate_);
}

bool AudioMixer::play(const std::string& name, float volume) {
    const auto clip = clips_.find(name);
    if (clip == clips_.end())
        return false;
    // With every voice busy the oldest one gives way.
    if (voices_.size() >= kMaxVoices)
        voices_.erase(voices_.begin());
    // The pointer stays valid because clips_ is filled only in the constructor and map entries do
    // not move.
    voices_.push_back({&clip->second, 0, volumeOf(volume)});
    return true;
}

bool AudioMixer::setLoop(const std::string& name, float pitch, float volume) {
    if (!isLoopSound(name))
        return false;
    Loop& loop = loops_[name];
    const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 4.0f) : 1.0f;
    if (!loop.synth) {
        // A new loop starts right at its pitch but at volume 0, so it fades in without a slide in
        // pitch.
        loop.synth = makeLoopSynth(name, rate_);
        loop.pitch = p;
    }
    loop.targetPitch = p;
    loop.targetVolume = volumeOf(volume);
    // Asking for a loop that is still fading out revives the same synth, with its phase unbroken.
    loop.stopping = false;
    return true;
}

void AudioMixer::stopLoop(const std::string& name) {
    const auto it = loops_.find(name);
    if (it == loops_.end())
        return;
    it->second.targetVolume = 0.0f;
    it->second.stopping = true;
}

void AudioMixer::render(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        const size_t n = std::min(frames, v.clip->size() - v.at);
        for (size_t i = 0; i < n; ++i)
            out[i] += (*v.clip)[v.at + i] * v.volume;
        v.at += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.clip->size(); });

    for (auto it = loops_.begin(); it != loops_.end();) {
        Loop& loop = it->second;
        for (size_t i = 0; i < frames; ++i) {
            loop.pitch += (loop.targetPitch - loop.pitch) * glide_;
            loop.volume += (loop.targetVolume - loop.volume) * glide_;
            out[i] += loop.synth->next(loop.pitch) * loop.volume;
        }
        // The glide only approaches zero, so a threshold ends the fade, about 0.28 s from full
        // volume.
        if (loop.stopping && loop.volume < kSilent)
            it = loops_.erase(it);
        else
            ++it;
    }
    // Many voices at once saturate gently instead of clipping.
    for (size_t i = 0; i < frames; ++i)
        out[i] = std::tanh(out[i] * kMasterGain);
}

} // namespace tv
