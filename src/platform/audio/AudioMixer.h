#pragma once
// Mixes the game's sounds into one mono stream: one-shot sounds rendered
// once at the output's rate, played on up to kMaxVoices voices at a time,
// and the looping voices by name, whose pitch and volume glide to the values
// last asked for (a stopped loop fades out). The output device's thread
// calls render(); whoever shares the mixer with it locks around every call.

#include "platform/audio/SoundSynth.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class AudioMixer {
public:
    static constexpr size_t kMaxVoices = 24;

    explicit AudioMixer(int sampleRate);

    int sampleRate() const { return rate_; }
    // False for a name that is not a one-shot sound. Volume 0 to 1.
    bool play(const std::string& name, float volume);
    // Starts the loop, or moves it to a new pitch and volume; false for a
    // name that is not a looping voice.
    bool setLoop(const std::string& name, float pitch, float volume);
    void stopLoop(const std::string& name);

    // Overwrites out with the next frames of the mix, in [-1, 1].
    void render(float* out, size_t frames);

    size_t playingVoices() const { return voices_.size(); }
    size_t playingLoops() const { return loops_.size(); }

private:
    struct Voice {
        const std::vector<float>* clip;
        size_t at;
        float volume;
    };
    struct Loop {
        std::unique_ptr<LoopSynth> synth;
        float pitch = 1.0f;
        float volume = 0.0f;
        float targetPitch = 1.0f;
        float targetVolume = 0.0f;
        bool stopping = false;
    };

    int rate_;
    float glide_; // per-sample share of the way to a loop's target
    std::map<std::string, std::vector<float>> clips_;
    std::vector<Voice> voices_;
    std::map<std::string, Loop> loops_;
};

} // namespace tv
