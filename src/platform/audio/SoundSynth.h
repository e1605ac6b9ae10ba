#pragma once
// The game's sounds, made by the program from oscillators, noise and
// envelopes at the output's sample rate; there are no sample files. One-shot
// sounds are rendered whole; the looping voices (the engine note and the
// tyre screech) are generated sample by sample so that their pitch can
// follow the car.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace sounds {
inline constexpr const char* kEngine = "engine";
inline constexpr const char* kScreech = "screech";
inline constexpr const char* kCrash = "crash";
inline constexpr const char* kBump = "bump";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kTap = "tap";
inline constexpr const char* kWin = "win";
inline constexpr const char* kLose = "lose";
inline constexpr const char* kRouletteTick = "roulette_tick";
} // namespace sounds

// The one-shot sounds' names, in a fixed order.
const std::vector<std::string>& oneShotSoundNames();
bool isLoopSound(const std::string& name);

// A one-shot sound as mono samples in [-1, 1]; empty for an unknown name.
std::vector<float> synthesizeSound(const std::string& name, int sampleRate);

// A looping voice, one sample per call. The pitch multiplies its base note
// and may change from one sample to the next without clicks.
class LoopSynth {
public:
    virtual ~LoopSynth() = default;
    virtual float next(float pitch) = 0;
};

// Null for a name that is not a looping voice.
std::unique_ptr<LoopSynth> makeLoopSynth(const std::string& name, int sampleRate);
// A looping voice's base note at pitch 1 (Hz); 0 for other names.
float loopBaseFrequency(const std::string& name);

} // namespace tv
