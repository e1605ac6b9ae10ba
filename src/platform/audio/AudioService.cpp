/*
 * Checks requests for sounds, logs the accepted ones and passes them to a backend if there is one.
 * The map of running loops is the shared state: setLoop fills it, stopLoop empties it, and attach
 * replays it into a new backend. While the service is off, requests return before they are logged.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// NaN would pass through std::clamp unchanged. Infinity takes the fallback too, so an infinite
// volume becomes 0, not 1.
float clampOr(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend, std::function<double()> clock)
    : backend_(std::move(backend)), clock_(std::move(clock)) {}

void AudioService::attach(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (backend_)
        for (const auto& [name, state] : loops_)
            backend_->setLoop(name, state.pitch, state.volume);
}

void AudioService::record(const std::string& name, float volume, bool loop) {
    // Dropping the oldest record first keeps the size within kMaxRecords.
    if (records_.size() >= kMaxRecords)
        records_.pop_front();
    records_.push_back({name, volume, clock_ ? clock_() : 0.0, loop});
}

void AudioService::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_)
        stopAllLoops();
}

void AudioService::play(const std::string& name, float volume) {
    if (!enabled_)
        return;
    const auto& names = oneShotSoundNames();
    if (std::find(names.begin(), names.end(), name) == names.end())
        return;
    const float v = clampOr(volume, 0.0f, 1.0f, 0.0f);
    record(name, v, false);
    if (backend_)
        backend_->play(name, v);
}

void AudioService::setLoop(const std::string& name, float pitch, float volume) {
    if (!enabled_ || !isLoopSound(name))
        return;
    const LoopState state{clampOr(pitch, 0.1f, 4.0f, 1.0f), clampOr(volume, 0.0f, 1.0f, 0.0f)};
    // Has to come before the assignment below, which adds the name and would hide that the loop is
    // new.
    if (!loops_.count(name))
        record(name, state.volume, true);
    loops_[name] = state;
    if (backend_)
        backend_->setLoop(name, state.pitch, state.volume);
}

void AudioService::stopLoop(const std::string& name) {
    const auto it = loops_.find(name);
    if (it == loops_.end())
        return;
    // The name may be the entry's own key: tell the backend before erasing it.
    if (backend_)
        backend_->stopLoop(name);
    loops_.erase(it);
}

void AudioService::stopAllLoops() {
    // Each call erases the first entry, so this ends. A range-for would be left with an invalid
    // iterator.
    while (!loops_.empty())
        stopLoop(loops_.begin()->first);
}

std::vector<std::string> AudioService::played() const {
    std::vector<std::string> names;
    for (const SoundRecord& r : records_)
        names.push_back(r.name);
    return names;
}

} // namespace tv
