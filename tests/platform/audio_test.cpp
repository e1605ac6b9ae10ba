// The game's synthesized sounds, their mixer, the recording service and the
// SDL output.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SoundSynth.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <thread>

using namespace tv;

namespace {

// Shared by the synth, the mixer and the pitch helper, so that sample indices can be written as
// fractions of a second: kRate / 10 is 4800 samples, a tenth of a second.
constexpr int kRate = 48000;

// Root mean square over the half-open range from..to. The default end is clamped to the vector's
// size, and an empty range gives 0 instead of dividing by zero.
float rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (from >= to)
        return 0.0f;
    // Summed in double so that tens of thousands of small squares don't lose precision.
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// Largest absolute sample, 0 for an empty vector. A NaN loses the comparison and is passed over,
// so finiteness needs a check of its own.
float peak(const std::vector<float>& s) {
    float top = 0.0f;
    for (float x : s)
        top = std::max(top, std::fabs(x));
    return top;
}

// The fundamental by autocorrelation: the first lag whose correlation comes
// close to the best one, refined between samples.
float fundamental(const std::vector<float>& s, int rate, float lowest, float highest) {
    // The highest pitch has the shortest period and so sets the smallest lag. For 300 to 1500 Hz
    // at 48000 samples a second the lags run from 32 to 160.
    const size_t minLag = static_cast<size_t>(rate / highest);
    const size_t maxLag = static_cast<size_t>(rate / lowest);
    // The same n samples are compared at every lag, and s[i + lag] stays in bounds up to lag
    // maxLag + 1. The subtraction is unsigned, so the input must be longer than maxLag + 1
    // samples.
    const size_t n = s.size() - maxLag - 1;
    std::vector<double> r(maxLag + 2, 0.0);
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double sum = 0.0, e0 = 0.0, e1 = 0.0;
        for (size_t i = 0; i < n; ++i) {
            sum += static_cast<double>(s[i]) * s[i + lag];
            e0 += static_cast<double>(s[i]) * s[i];
            e1 += static_cast<double>(s[i + lag]) * s[i + lag];
        }
        // Dividing by the energy of both windows keeps a decaying note from favouring short lags.
        // The tiny constant avoids a division by zero in silence.
        r[lag] = sum / std::sqrt(e0 * e1 + 1e-12);
    }
    const double best =
        *std::max_element(r.begin() + static_cast<long>(minLag), r.begin() + static_cast<long>(maxLag));
    // Twice or three times the period correlates about as well as the period itself, so taking the
    // overall maximum could report a note an octave or more too low. The first local peak within
    // 90% of the best is the period.
    for (size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            // The top of the parabola through the three points, as an offset from lag. With a =
            // 0.90, b = 1.00 and c = 0.96 the shift is 0.5 * -0.06 / -0.14, about 0.21, so lag 100
            // reads as 479.0 Hz rather than 480.
            const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
            return static_cast<float>(rate / (static_cast<double>(lag) + shift));
        }
    // Reached when no lag inside the range is a local peak near the best one; 0 then stands for no
    // pitch found.
    return 0.0f;
}

// Runs a fresh loop synth at one constant pitch, without the mixer's fades and glides. The name
// must be a loop's, since makeLoopSynth gives null for a one-shot.
std::vector<float> loopSamples(const std::string& name, float pitch, double seconds) {
    auto synth = makeLoopSynth(name, kRate);
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (float& x : out)
        x = synth->next(pitch);
    return out;
}

// Renders the next stretch of the mixer's output. The mixer keeps its state between calls, so
// tests also call this and drop the result just to let time pass.
std::vector<float> mix(AudioMixer& mixer, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * mixer.sampleRate()));
    mixer.render(out.data(), out.size());
    return out;
}

TEST(SoundSynth, EveryOneShotIsHeardAndEndsCleanly) {
    const struct {
        const char* name;
        double seconds;
    } cases[] = {
        {sounds::kTap, 0.06},  {sounds::kCoin, 0.2}, {sounds::kRouletteTick, 0.03}, {sounds::kBump, 0.3},
        {sounds::kCrash, 1.0}, {sounds::kWin, 1.1},  {sounds::kLose, 1.4},
    };
    // A sound added to the game fails here until it gets a row in the table.
    ASSERT_EQ(oneShotSoundNames().size(), std::size(cases));
    for (const auto& c : cases) {
        const std::vector<float> s = synthesizeSound(c.name, kRate);
        // The tolerance of 0.001 s is 48 samples at this rate, enough for rounding the length to
        // whole samples.
        EXPECT_NEAR(static_cast<double>(s.size()) / kRate, c.seconds, 0.001) << c.name;
        EXPECT_GT(rms(s), 0.03f) << c.name;
        EXPECT_LE(peak(s), 0.95f) << c.name;
        EXPECT_GT(peak(s), 0.4f) << c.name;
        // The last sample has to be close to zero, or the cut to silence would be heard as a
        // click.
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << c.name;
        for (float x : s)
            ASSERT_TRUE(std::isfinite(x)) << c.name;
        // Rendered the same every time, at any rate.
        EXPECT_EQ(synthesizeSound(c.name, kRate), s) << c.name;
        EXPECT_NEAR(static_cast<double>(synthesizeSound(c.name, 22050).size()) / 22050, c.seconds, 0.001)
            << c.name;
    }
    // An unknown name, a loop's name and a zero rate all give an empty result, not an error.
    EXPECT_TRUE(synthesizeSound("applause", kRate).empty());
    EXPECT_TRUE(synthesizeSound(sounds::kEngine, kRate).empty());
    EXPECT_TRUE(synthesizeSound(sounds::kCoin, 0).empty());
}

TEST(SoundSynth, SoundsAreTheirOwn) {
    // The win jingle climbs, the lose sting falls: compare the pitch of
    // their first and last notes.
    const std::vector<float> win = synthesizeSound(sounds::kWin, kRate);
    const std::vector<float> lose = synthesizeSound(sounds::kLose, kRate);
    // Copies the samples between two times in seconds; both must lie within the sound.
    auto segment = [](const std::vector<float>& s, double from, double to) {
        return std::vector<float>(s.begin() + static_cast<long>(from * kRate),
                                  s.begin() + static_cast<long>(to * kRate));
    };
    // The slices start a little after the note does, to keep its onset out of the measurement. The
    // last note of the win is expected an octave above the first: 2 * 523.25 = 1046.5.
    EXPECT_NEAR(fundamental(segment(win, 0.01, 0.09), kRate, 300, 1500), 523.25f, 5.0f);
    EXPECT_NEAR(fundamental(segment(win, 0.4, 0.6), kRate, 300, 1500), 1046.5f, 10.0f);
    EXPECT_NEAR(fundamental(segment(lose, 0.02, 0.2), kRate, 200, 600), 392.0f, 4.0f);
    EXPECT_LT(fundamental(segment(lose, 0.7, 0.9), kRate, 200, 600), 335.0f);
    // The crash is loud for longer than the bump.
    const std::vector<float> crash = synthesizeSound(sounds::kCrash, kRate);
    const std::vector<float> bump = synthesizeSound(sounds::kBump, kRate);
    // The bump lasts just 0.3 s, so its window ends there, at sample 14400, while the crash is
    // measured from 0.25 to 0.5 s.
    EXPECT_GT(rms(crash, kRate / 4, kRate / 2), 4.0f * rms(bump, kRate / 4, kRate * 3 / 10));
}

TEST(SoundSynth, LoopPitchScalesTheirNote) {
    const struct {
        const char* name;
        // Search range for the pitch helper. It has to hold the base note at all three pitches: an
        // engine near 55 Hz reaches about 110 Hz at pitch 2, inside 30 to 200.
        float lowest, highest;
        float tolerance;
    } cases[] = {{sounds::kEngine, 30.0f, 200.0f, 0.03f}, {sounds::kScreech, 500.0f, 3000.0f, 0.06f}};
    for (const auto& c : cases) {
        const float base = loopBaseFrequency(c.name);
        ASSERT_GT(base, 0.0f) << c.name;
        for (float pitch : {1.0f, 1.5f, 2.0f}) {
            const std::vector<float> s = loopSamples(c.name, pitch, 0.25);
            EXPECT_GT(rms(s), 0.05f) << c.name;
            EXPECT_LE(peak(s), 1.0f) << c.name;
            const float f = fundamental(s, kRate, c.lowest, c.highest);
            // Compared as a ratio, so one tolerance per sound serves low and high pitches alike.
            EXPECT_NEAR(f / (base * pitch), 1.0f, c.tolerance)
                << c.name << " at " << pitch << ": " << f << " Hz";
        }
    }
    // One-shots have no loop synth and report a base frequency of 0.
    EXPECT_EQ(makeLoopSynth(sounds::kCoin, kRate), nullptr);
    EXPECT_EQ(loopBaseFrequency(sounds::kCoin), 0.0f);
    EXPECT_TRUE(isLoopSound(sounds::kEngine));
    EXPECT_FALSE(isLoopSound(sounds::kWin));
}

TEST(AudioMixer, PlaysOneShotsToTheirEndThenFallsSilent) {
    AudioMixer mixer(kRate);
    // With nothing playing the output is exactly zero, not merely quiet.
    EXPECT_EQ(rms(mix(mixer, 0.05)), 0.0f);
    EXPECT_FALSE(mixer.play("applause", 1.0f));
    ASSERT_TRUE(mixer.play(sounds::kCoin, 1.0f));
    EXPECT_EQ(mixer.playingVoices(), 1u);
    EXPECT_GT(rms(mix(mixer, 0.1)), 0.05f);
    // The coin lasts 0.2 s; together with the 0.1 s above this renders 0.25 s, so the voice has
    // ended and given up its place.
    mix(mixer, 0.15);
    EXPECT_EQ(mixer.playingVoices(), 0u);
    EXPECT_EQ(rms(mix(mixer, 0.05)), 0.0f);

    // Volume scales it.
    mixer.play(sounds::kCoin, 0.25f);
    const float quiet = rms(mix(mixer, 0.05));
    mixer.play(sounds::kCoin, 1.0f);
    const float loud = rms(mix(mixer, 0.05));
    EXPECT_NEAR(quiet / loud, 0.25f, 0.05f);
}

TEST(AudioMixer, ManyVoicesNeverClipOrPileUp) {
    AudioMixer mixer(kRate);
    for (int i = 0; i < 40; ++i)
        mixer.play(sounds::kCrash, 1.0f);
    // Forty plays are more than the mixer holds, and the count stops at the limit.
    EXPECT_EQ(mixer.playingVoices(), AudioMixer::kMaxVoices);
    mixer.setLoop(sounds::kEngine, 2.0f, 1.0f);
    mixer.setLoop(sounds::kScreech, 1.0f, 1.0f);
    const std::vector<float> out = mix(mixer, 0.3);
    // This many full-volume crashes and two loops added together would go far past 1. The level
    // check below makes sure the limit isn't kept by turning everything nearly silent.
    EXPECT_LE(peak(out), 1.0f);
    EXPECT_GT(rms(out), 0.3f);
}

TEST(AudioMixer, LoopsFollowTheirPitchAndFadeOutWhenStopped) {
    AudioMixer mixer(kRate);
    EXPECT_FALSE(mixer.setLoop(sounds::kCoin, 1.0f, 1.0f));
    ASSERT_TRUE(mixer.setLoop(sounds::kEngine, 1.0f, 0.6f));
    // Lets the fade-in pass before the pitch is measured.
    mix(mixer, 0.1);
    const float low = fundamental(mix(mixer, 0.25), kRate, 30.0f, 300.0f);
    EXPECT_NEAR(low, 55.0f, 2.0f);
    // Setting a loop that already runs retunes it; it doesn't start a second one.
    mixer.setLoop(sounds::kEngine, 2.0f, 0.6f);
    mix(mixer, 0.2); // the pitch glides over
    const float high = fundamental(mix(mixer, 0.25), kRate, 30.0f, 300.0f);
    EXPECT_NEAR(high / low, 2.0f, 0.06f);

    // Starting at full volume would click: it fades in instead.
    AudioMixer fresh(kRate);
    fresh.setLoop(sounds::kScreech, 1.0f, 1.0f);
    const std::vector<float> start = mix(fresh, 0.2);
    // Compares the first millisecond, 48 samples, with the stretch from 0.1 to 0.2 s, when the
    // loop is up to volume.
    EXPECT_LT(rms(start, 0, kRate / 1000), 0.3f * rms(start, kRate / 10, kRate / 5));

    mixer.stopLoop(sounds::kEngine);
    // A stopped loop still sounds while it fades, so it is counted as gone only after this half
    // second.
    mix(mixer, 0.5);
    EXPECT_EQ(mixer.playingLoops(), 0u);
    EXPECT_EQ(rms(mix(mixer, 0.05)), 0.0f);
}

// Remembers what reached it.
class CallLog final : public AudioBackend {
public:
    // Holds a reference to the test's vector, which must outlive the service owning this backend.
    // The tests declare the vector first for that reason.
    explicit CallLog(std::vector<std::string>& calls) : calls_(calls) {}
    void play(const std::string& name, float volume) override {
        // std::to_string writes six decimals, so the first four characters of 0.250000 give 0.25.
        // This works for values from 0 up to below 10.
        calls_.push_back("play " + name + " " + std::to_string(volume).substr(0, 4));
    }
    void setLoop(const std::string& name, float pitch, float volume) override {
        calls_.push_back("loop " + name + " " + std::to_string(pitch).substr(0, 4) + " " +
                         std::to_string(volume).substr(0, 4));
    }
    void stopLoop(const std::string& name) override { calls_.push_back("stop " + name); }

private:
    std::vector<std::string>& calls_;
};

TEST(AudioService, RecordsWhatWasPlayedAndPassesItOn) {
    std::vector<std::string> calls;
    double now = 1.5;
    // The clock captures now by reference, so assigning to now moves the time stamped on later
    // records.
    AudioService audio(std::make_unique<CallLog>(calls), [&now] { return now; });
    EXPECT_TRUE(audio.audible());
    audio.play(sounds::kTap);
    now = 2.0;
    audio.play(sounds::kCoin, 3.0f); // loudest is 1
    audio.play("applause");          // not a sound of the game
    audio.play(sounds::kEngine);     // a loop, not a one-shot
    audio.setLoop(sounds::kEngine, 1.2f, 0.5f);
    // A pitch that isn't a number becomes 1 and a negative volume becomes 0, as the checks on
    // loops() below show.
    audio.setLoop(sounds::kEngine, std::nanf(""), -1.0f);
    audio.setLoop(sounds::kWin, 1.0f, 1.0f); // a one-shot, not a loop
    // The engine appears once although it was set twice: starting a loop is recorded, changing it
    // is not. Refused names leave no record either.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{sounds::kTap, sounds::kCoin, sounds::kEngine}));
    ASSERT_EQ(audio.records().size(), 3u);
    EXPECT_DOUBLE_EQ(audio.records()[0].at, 1.5);
    EXPECT_DOUBLE_EQ(audio.records()[1].at, 2.0);
    EXPECT_FLOAT_EQ(audio.records()[1].volume, 1.0f);
    EXPECT_TRUE(audio.records()[2].loop);
    ASSERT_EQ(audio.loops().count(sounds::kEngine), 1u);
    EXPECT_FLOAT_EQ(audio.loops().at(sounds::kEngine).pitch, 1.0f);
    EXPECT_FLOAT_EQ(audio.loops().at(sounds::kEngine).volume, 0.0f);

    audio.setLoop(sounds::kScreech, 1.0f, 0.4f);
    audio.stopAllLoops();
    audio.stopLoop(sounds::kEngine); // already stopped: nothing more to say
    EXPECT_TRUE(audio.loops().empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"play tap 1.00", "play coin 1.00", "loop engine 1.20 0.50",
                                               "loop engine 1.00 0.00", "loop screech 1.00 0.40",
                                               "stop engine", "stop screech"}));
}

TEST(AudioService, SwitchedOffItStopsItsLoopsAndNeitherPlaysNorRecords) {
    std::vector<std::string> calls;
    AudioService audio(std::make_unique<CallLog>(calls));
    EXPECT_TRUE(audio.enabled());
    audio.setLoop(sounds::kEngine, 1.0f, 0.5f);
    audio.setEnabled(false);
    // Switching off stops the running loop at the backend and forgets it. Switching on again
    // doesn't bring it back, which is why the expected calls hold no second engine loop.
    EXPECT_TRUE(audio.loops().empty());
    audio.play(sounds::kCrash);
    audio.setLoop(sounds::kScreech, 1.0f, 0.5f);
    EXPECT_TRUE(audio.loops().empty());
    audio.setEnabled(true);
    audio.play(sounds::kWin);
    EXPECT_EQ(audio.played(), (std::vector<std::string>{sounds::kEngine, sounds::kWin}));
    EXPECT_EQ(calls, (std::vector<std::string>{"loop engine 1.00 0.50", "stop engine", "play win 1.00"}));
}

TEST(AudioService, SilentServiceKeepsOnlyTheLatestRecords) {
    AudioService audio;
    EXPECT_FALSE(audio.audible());
    // The 100 oldest records drop out, so the front is the one from i = 100, an even number and
    // thus a tick. The back is a coin as long as kMaxRecords is even.
    for (size_t i = 0; i < AudioService::kMaxRecords + 100; ++i)
        audio.play(i % 2 ? sounds::kCoin : sounds::kRouletteTick);
    EXPECT_EQ(audio.records().size(), AudioService::kMaxRecords);
    EXPECT_EQ(audio.records().back().name, sounds::kCoin);
    EXPECT_EQ(audio.records().front().name, sounds::kRouletteTick);
    audio.clearRecords();
    EXPECT_TRUE(audio.played().empty());
}

TEST(AudioService, ADeviceOpenedLaterTakesOverTheRunningLoops) {
    std::vector<std::string> calls;
    AudioService audio;
    audio.setLoop(sounds::kEngine, 1.5f, 0.5f);
    audio.play(sounds::kTap); // gone by the time a device opens
    // Attaching replays the loops still running with their current pitch and volume. The tap is
    // over and isn't sent.
    audio.attach(std::make_unique<CallLog>(calls));
    EXPECT_TRUE(audio.audible());
    audio.play(sounds::kCoin);
    EXPECT_EQ(calls, (std::vector<std::string>{"loop engine 1.50 0.50", "play coin 1.00"}));
}

// Points SDL at an audio driver for one test.
class AudioDriverGuard {
public:
    // SDL reads these variables when audio is opened, so the guard must exist before the backend
    // does.
    AudioDriverGuard(const char* driver, const std::string& file) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    // Unsets both, leaving later tests in this process with SDL's own choice of driver.
    ~AudioDriverGuard() {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    AudioDriverGuard(const AudioDriverGuard&) = delete;
    AudioDriverGuard& operator=(const AudioDriverGuard&) = delete;
};

TEST(SdlAudio, MixesIntoTheDevice) {
    tv::test::ScratchDir dir;
    const std::string file = (dir.path() / "out.raw").string();
    {
        AudioDriverGuard driver("disk", file);
        std::string error;
        std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::open(&error);
        ASSERT_NE(backend, nullptr) << error;
        EXPECT_GT(backend->sampleRate(), 0);
        // The service takes over the backend, and both are gone at the end of this block, before
        // the driver guard. The file is read only after that.
        AudioService audio(std::move(backend));
        audio.play(sounds::kWin);
        audio.setLoop(sounds::kEngine, 1.0f, 0.5f);
        // The disk driver writes in real time: wait for a few buffers.
        for (int i = 0;
             i < 100 && (!std::filesystem::exists(file) || std::filesystem::file_size(file) < 64000); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> written;
    float x;
    while (in.read(reinterpret_cast<char*>(&x), sizeof x))
        written.push_back(x);
    // The 64000 bytes waited for above are 16000 floats of four bytes. The wait gives up after 100
    // rounds of 20 ms, and a device that wrote too little fails here.
    ASSERT_GE(written.size(), 16000u);
    EXPECT_GT(rms(written), 0.05f);
    EXPECT_LE(peak(written), 1.0f);
}

TEST(SdlAudio, NoDeviceMeansNoBackend) {
    // A driver name SDL doesn't know makes opening fail on any machine, with or without sound
    // hardware.
    AudioDriverGuard driver("no-such-driver", "");
    std::string error;
    EXPECT_EQ(SdlAudioBackend::open(&error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace

TEST(AudioService, ADeviceAttachedLaterTakesOverTheRunningLoops) {
    std::vector<std::string> calls;
    AudioService audio;
    EXPECT_FALSE(audio.audible());
    audio.play(sounds::kTap);
    audio.setLoop(sounds::kEngine, 1.5f, 0.25f);
    audio.attach(std::make_unique<CallLog>(calls));
    EXPECT_TRUE(audio.audible());
    audio.play(sounds::kCoin);
    EXPECT_EQ(calls, (std::vector<std::string>{"loop engine 1.50 0.25", "play coin 1.00"}));
    // Records made before the device came are kept in call order, and handing over the engine loop
    // adds no second entry for it.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{sounds::kTap, sounds::kEngine, sounds::kCoin}));
}
