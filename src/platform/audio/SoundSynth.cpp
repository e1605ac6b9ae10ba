/*
 * Builds sounds from a few small parts: phases drive the oscillators, seeded noise goes through
 * one-pole filters, and rise and decay curves shape the loudness. Each one-shot fills a Buffer and
 * passes it through finish(), which sets the peak, so the levels inside a recipe matter only
 * relative to each other. The looping voices have no such last step and must bound their own
 * output, since they keep their filter and phase state between calls and never see a whole sound.
 * The lookup functions at the end map names to these recipes.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kEngineBase = 55.0f;
constexpr float kScreechBase = 950.0f;

// White noise in [-1, 1] from a fixed seed, so every run sounds the same.
class Noise {
public:
    // The shifts and xors below would stay at zero for ever from a zero state, so a zero seed
    // becomes 1.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly; 0 maps to -1 and 16777215 to just under 1.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

// One-pole low-pass filter.
class LowPass {
public:
    float process(float x, float cutoff, int sampleRate) {
        // The share of the gap closed per sample: a 2000 Hz cutoff at 48000 Hz gives 1 -
        // exp(-0.262), about 0.23. It is worked out on every call, so the cutoff may sweep while
        // the filter runs.
        const float a =
            1.0f - std::exp(static_cast<float>(-kTwoPi) * cutoff / static_cast<float>(sampleRate));
        y_ += a * (x - y_);
        return y_;
    }

private:
    float y_ = 0.0f;
};

// A phase in cycles that advances by a frequency that may change every sample.
class Phase {
public:
    double advance(double frequency, int sampleRate) {
        cycles_ += frequency / sampleRate;
        // Keeping only the fraction of a cycle preserves precision in a long-running loop. The
        // wrap is inaudible as long as callers multiply the phase by whole numbers only, as in
        // sin(3p).
        cycles_ -= std::floor(cycles_);
        return cycles_ * kTwoPi;
    }

private:
    double cycles_ = 0.0;
};

struct Buffer {
    int rate;
    std::vector<float> samples;

    // At least one sample is allocated, however short the time.
    Buffer(int sampleRate, double seconds)
        : rate(sampleRate), samples(static_cast<size_t>(std::max(1.0, seconds * sampleRate))) {}
    double time(size_t i) const { return static_cast<double>(i) / rate; }
};

// Zero up to the start and then a straight ramp to 1, so multiplying by it also keeps a delayed
// sound silent until its time comes.
float rise(double t, double attack) {
    return t <= 0.0 ? 0.0f : static_cast<float>(std::min(1.0, t / attack));
}

// Stays at 1 before the start, so a delayed sound needs rise() or a time check as its gate. After
// one time constant it has fallen to about 0.37.
float decay(double t, double constant) {
    return t <= 0.0 ? 1.0f : static_cast<float>(std::exp(-t / constant));
}

// A square wave with its harshest overtones left out.
float softSquare(double phase) {
    // Odd overtones at 1/n strength are the first four terms of a square wave's Fourier series.
    return static_cast<float>(std::sin(phase) + std::sin(3.0 * phase) / 3.0 + std::sin(5.0 * phase) / 5.0 +
                              std::sin(7.0 * phase) / 7.0);
}

float triangle(double phase) {
    // The arcsine folds the sine into straight lines between -pi/2 and pi/2, and 2/pi scales them
    // to [-1, 1].
    return static_cast<float>(2.0 / std::numbers::pi * std::asin(std::sin(phase)));
}

// Scales to the given peak and fades the last few milliseconds, so that a
// sound never clips and never ends in a click.
std::vector<float> finish(Buffer b, float peak) {
    float top = 0.0f;
    for (float s : b.samples)
        top = std::max(top, std::fabs(s));
    // An all-zero buffer gets gain 0, which avoids a division by zero.
    const float gain = top > 0.0f ? peak / top : 0.0f;
    // A two-hundredth of a second is 240 samples at 48000 Hz. The last sample has left = 0 and
    // becomes exactly zero.
    const size_t fade = std::min(b.samples.size(), static_cast<size_t>(b.rate / 200));
    for (size_t i = 0; i < b.samples.size(); ++i) {
        float g = gain;
        const size_t left = b.samples.size() - 1 - i;
        if (left < fade)
            g *= static_cast<float>(left) / static_cast<float>(fade);
        b.samples[i] *= g;
    }
    return std::move(b.samples);
}

// A button tap: a short falling blip with a click at its start.
std::vector<float> tap(int rate) {
    Buffer b(rate, 0.06);
    Phase phase;
    Noise noise(7);
    for (size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        // The pitch drops from 1200 Hz towards 700 Hz and is at about 884 Hz after 10 ms.
        const double f = 700.0 + 500.0 * std::exp(-t / 0.01);
        b.samples[i] =
            static_cast<float>(std::sin(phase.advance(f, rate))) * rise(t, 0.001) * decay(t, 0.012) +
            noise.next() * 0.25f * decay(t, 0.002);
    }
    return finish(std::move(b), 0.6f);
}

// A coin tick: two bright notes a fourth apart, the second ringing out.
std::vector<float> coin(int rate) {
    Buffer b(rate, 0.2);
    Phase phase;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        const bool first = t < 0.05;
        // Both notes share one phase, so the wave does not jump at 0.05 s. The envelope meets
        // there too: the first note is held at 1 and the second starts its decay from 1.
        const double f = first ? 987.77 : 1318.51;
        const float env = first ? rise(t, 0.002) : decay(t - 0.05, 0.05);
        b.samples[i] = softSquare(phase.advance(f, rate)) * env;
    }
    return finish(std::move(b), 0.45f);
}

// The roulette's peg passing the pointer: a tiny ringing click.
std::vector<float> rouletteTick(int rate) {
    Buffer b(rate, 0.03);
    Noise noise(11);
    LowPass smooth;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        const float n = noise.next();
        // Noise minus its own low-passed copy leaves the part above about 2000 Hz.
        const float click = (n - smooth.process(n, 2000.0f, rate)) * decay(t, 0.0015);
        const double ring = 0.7 * std::sin(kTwoPi * 2300.0 * t) + 0.3 * std::sin(kTwoPi * 3700.0 * t);
        b.samples[i] = static_cast<float>(ring) * decay(t, 0.004) + 0.5f * click;
    }
    return finish(std::move(b), 0.5f);
}

// A light knock: a low thump that drops in pitch, with a puff of noise.
std::vector<float> bump(int rate) {
    Buffer b(rate, 0.3);
    Phase phase;
    Noise noise(3);
    LowPass dull;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        // The thump slides from 120 Hz down towards 45 Hz.
        const double f = 45.0 + 75.0 * std::exp(-t / 0.04);
        const float body =
            static_cast<float>(std::sin(phase.advance(f, rate))) * rise(t, 0.002) * decay(t, 0.07);
        // The factor 2.5 makes up for the level the noise loses in the low-pass.
        const float puff = dull.process(noise.next(), 500.0f, rate) * decay(t, 0.025) * 2.5f;
        b.samples[i] = body + puff;
    }
    return finish(std::move(b), 0.8f);
}

// A hard hit: a noise burst whose brightness falls away, a deep thud, the
// ring of bent metal and a little clatter of debris after it.
std::vector<float> crash(int rate) {
    Buffer b(rate, 1.0);
    Phase thudPhase;
    Noise noise(5);
    LowPass first, second, debrisTone;
    constexpr double kMetal[] = {563.0, 1187.0, 1741.0, 2629.0, 3203.0};
    constexpr double kDebris[] = {0.18, 0.31, 0.47, 0.6};
    for (size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        const float n = noise.next();
        // The cutoff falls from 5400 Hz towards 400 Hz, passing about 2240 Hz at 0.12 s. Running
        // the noise through two filters in a row makes the cut steeper than one would.
        const float cutoff = static_cast<float>(400.0 + 5000.0 * std::exp(-t / 0.12));
        const float burst = second.process(first.process(n, cutoff, rate), cutoff, rate) * 3.0f *
                            rise(t, 0.002) * decay(t, 0.2);
        const double f = 40.0 + 50.0 * std::exp(-t / 0.05);
        const float thud = static_cast<float>(std::sin(thudPhase.advance(f, rate))) * decay(t, 0.12) * 0.9f;
        double metal = 0.0;
        // Higher partials die sooner, with time constants from 0.3 s for the first to 0.14 s for
        // the fifth, and the phase offset k keeps them from starting in step. The formula limits
        // the table: at k = 8 the constant would turn negative and the partial would grow.
        for (size_t k = 0; k < std::size(kMetal); ++k)
            metal +=
                std::sin(kTwoPi * kMetal[k] * t + static_cast<double>(k)) * std::exp(-t / (0.3 - 0.04 * k));
        float debris = 0.0f;
        // Each burst is silent until its own time because rise() is zero for a negative t - at.
        for (double at : kDebris)
            debris += decay(t - at, 0.02) * rise(t - at, 0.001);
        debris *= debrisTone.process(n, 3000.0f, rate) * 0.8f;
        const float mix = burst + thud + static_cast<float>(metal) * 0.12f + debris;
        b.samples[i] = std::tanh(1.5f * mix);
    }
    return finish(std::move(b), 0.9f);
}

struct Note {
    double start;
    double frequency;
};

// The win jingle: a rising major arpeggio that rings on its top note.
std::vector<float> win(int rate) {
    constexpr Note kNotes[] = {{0.0, 523.25}, {0.1, 659.25}, {0.2, 783.99}, {0.3, 1046.5}};
    Buffer b(rate, 1.1);
    for (size_t n = 0; n < std::size(kNotes); ++n) {
        const bool last = n + 1 == std::size(kNotes);
        // Each note has its own phase and is added to the buffer, so earlier notes ring on under
        // later ones.
        Phase phase;
        for (size_t i = 0; i < b.samples.size(); ++i) {
            const double t = b.time(i) - kNotes[n].start;
            if (t < 0.0)
                continue;
            const double vibrato = last ? 1.0 + 0.005 * std::sin(kTwoPi * 5.0 * t) : 1.0;
            const double p = phase.advance(kNotes[n].frequency * vibrato, rate);
            const float env = rise(t, 0.004) * decay(t, last ? 0.35 : 0.15);
            b.samples[i] += (triangle(p) + 0.25f * static_cast<float>(std::sin(2.0 * p))) * env;
        }
    }
    return finish(std::move(b), 0.7f);
}

// The lose sting: four falling semitones, the last one sagging and wavering.
std::vector<float> lose(int rate) {
    constexpr Note kNotes[] = {{0.0, 392.0}, {0.22, 369.99}, {0.44, 349.23}, {0.66, 329.63}};
    constexpr double kEnd = 1.4;
    Buffer b(rate, kEnd);
    for (size_t n = 0; n < std::size(kNotes); ++n) {
        const bool last = n + 1 == std::size(kNotes);
        // A note lasts until the next one starts, 0.22 s for the first three; the last has 1.4 -
        // 0.66 = 0.74 s.
        const double length = (last ? kEnd : kNotes[n + 1].start) - kNotes[n].start;
        Phase phase;
        LowPass mellow;
        for (size_t i = 0; i < b.samples.size(); ++i) {
            const double t = b.time(i) - kNotes[n].start;
            if (t < 0.0 || t >= length)
                continue;
            // The last note wavers by 1.2% at 5.5 Hz while it sags to 97% of its pitch by its end.
            const double bend =
                last ? (1.0 + 0.012 * std::sin(kTwoPi * 5.5 * t)) * (1.0 - 0.03 * t / length) : 1.0;
            const float tone =
                mellow.process(softSquare(phase.advance(kNotes[n].frequency * bend, rate)), 2000.0f, rate);
            // The second rise() runs backwards from the note's end and closes it over 20 ms, so
            // cutting it off at its length makes no click.
            const float env = rise(t, 0.008) * rise(length - t, 0.02) * (last ? decay(t, 0.6) : 1.0f);
            b.samples[i] += tone * env;
        }
    }
    return finish(std::move(b), 0.6f);
}

// The engine: a low note rich in overtones with a puff of noise on every
// firing, darkened and gently saturated.
class EngineNote final : public LoopSynth {
public:
    explicit EngineNote(int rate) : rate_(rate) {}

    float next(float pitch) override {
        const double p = phase_.advance(kEngineBase * pitch, rate_);
        const double tone = std::sin(p) + 0.7 * std::sin(2.0 * p) + 0.35 * std::sin(3.0 * p + 0.5) +
                            0.2 * std::sin(4.0 * p) + 0.1 * std::sin(6.0 * p);
        // The eighth power narrows the positive half of the cosine to one short pulse per cycle:
        // an eighth of a cycle from the peak it is already down to about 0.06. The puffs therefore
        // speed up with the pitch, 55 a second at pitch 1.
        const float firing = static_cast<float>(std::pow(std::max(0.0, std::cos(p)), 8.0));
        const float grit = grit_.process(noise_.next(), 1200.0f, rate_) * firing * 1.5f;
        const float y = tone_.process(static_cast<float>(tone) * 0.55f + grit, 2500.0f, rate_);
        // The tanh bounds the output to within 0.7 either way, whatever the filters give.
        return std::tanh(1.3f * y) * 0.7f;
    }

private:
    int rate_;
    Phase phase_;
    Noise noise_{17};
    LowPass grit_, tone_;
};

// Tyres sliding: a high squeal whose pitch wavers, over a hiss.
class TyreScreech final : public LoopSynth {
public:
    explicit TyreScreech(int rate) : rate_(rate) {}

    float next(float pitch) override {
        // The vibrato runs on seconds and not on the phase, so it stays at 6.5 Hz at every pitch.
        t_ += 1.0 / rate_;
        // Noise filtered this low drifts slowly but is very faint, so it is scaled up by 20 and
        // clamped where it is used.
        const float wander = wander_.process(noise_.next(), 8.0f, rate_) * 20.0f;
        const float swell = swell_.process(noise_.next(), 5.0f, rate_) * 20.0f;
        // Together the two parts shift the pitch by 4.2% at most, about 40 Hz either way from 950
        // Hz.
        const double vibrato = 0.012 * std::sin(kTwoPi * 6.5 * t_) + 0.03 * std::clamp(wander, -1.0f, 1.0f);
        const double p = phase_.advance(kScreechBase * pitch * (1.0 + vibrato), rate_);
        const double tone = std::sin(p) + 0.45 * std::sin(2.0 * p + 0.3) + 0.2 * std::sin(3.0 * p);
        const float n = noise_.next();
        const float band = hissHigh_.process(n, 4000.0f, rate_);
        // Taking the low part out of already low-passed noise leaves a band of roughly 1500 to
        // 4000 Hz.
        const float hiss = band - hissLow_.process(band, 1500.0f, rate_);
        const float amp = 0.75f + 0.25f * std::clamp(swell, -1.0f, 1.0f);
        return (static_cast<float>(tone) * 0.5f * amp + hiss * 0.25f) * 0.6f;
    }

private:
    int rate_;
    double t_ = 0.0;
    Phase phase_;
    Noise noise_{23};
    LowPass wander_, swell_, hissHigh_, hissLow_;
};

} // namespace

// AudioMixer renders its clips from this list and AudioService refuses one-shots that are not in
// it, so a new sound needs an entry here as well as a branch in synthesizeSound().
const std::vector<std::string>& oneShotSoundNames() {
    static const std::vector<std::string> names{sounds::kCrash,       sounds::kBump, sounds::kCoin,
                                                sounds::kTap,         sounds::kWin,  sounds::kLose,
                                                sounds::kRouletteTick};
    return names;
}

bool isLoopSound(const std::string& name) {
    return name == sounds::kEngine || name == sounds::kScreech;
}

std::vector<float> synthesizeSound(const std::string& name, int sampleRate) {
    if (sampleRate < 8000)
        return {};
    if (name == sounds::kCrash)
        return crash(sampleRate);
    if (name == sounds::kBump)
        return bump(sampleRate);
    if (name == sounds::kCoin)
        return coin(sampleRate);
    if (name == sounds::kTap)
        return tap(sampleRate);
    if (name == sounds::kWin)
        return win(sampleRate);
    if (name == sounds::kLose)
        return lose(sampleRate);
    if (name == sounds::kRouletteTick)
        return rouletteTick(sampleRate);
    return {};
}

// Also null for a rate under 8000. AudioMixer calls the synth without a null check; it relies on
// having raised its rate to 8000 and tested the name with isLoopSound().
std::unique_ptr<LoopSynth> makeLoopSynth(const std::string& name, int sampleRate) {
    if (sampleRate < 8000)
        return nullptr;
    if (name == sounds::kEngine)
        return std::make_unique<EngineNote>(sampleRate);
    if (name == sounds::kScreech)
        return std::make_unique<TyreScreech>(sampleRate);
    return nullptr;
}

float loopBaseFrequency(const std::string& name) {
    if (name == sounds::kEngine)
        return kEngineBase;
    if (name == sounds::kScreech)
        return kScreechBase;
    return 0.0f;
}

} // namespace tv
