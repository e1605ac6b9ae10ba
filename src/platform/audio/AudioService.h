#pragma once
// The game's sound: one-shot sounds by name ("crash", "coin", ... see
// SoundSynth.h) and looping voices ("engine", "screech") held at a pitch and
// volume until stopped. Every sound asked for is recorded with the time it
// was asked at, for state dumps and tests, and handed to the backend, which
// makes it heard; without a backend (headless runs, no audio device) the
// game plays on in silence. The player's sound switch turns it all off:
// sounds asked for while it is off are neither played nor recorded.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// Where sounds are heard.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const std::string& name, float volume) = 0;
    virtual void setLoop(const std::string& name, float pitch, float volume) = 0;
    virtual void stopLoop(const std::string& name) = 0;
};

struct SoundRecord {
    std::string name;
    float volume;
    double at;
    bool loop; // the start of a looping voice
};

struct LoopState {
    float pitch;
    float volume;
};

class AudioService {
public:
    // Only the latest records are kept, so a long session cannot grow them without end.
    static constexpr size_t kMaxRecords = 1024;

    // The clock gives the time of each record (0 without one).
    explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr,
                          std::function<double()> clock = {});

    // Whether sounds reach a device.
    bool audible() const { return backend_ != nullptr; }
    // A device that opens later than the service (after the first frame,
    // which needs no sound): the loops running now go on in it.
    void attach(std::unique_ptr<AudioBackend> backend);

    // Starts switched on. Switching off stops every loop at once.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Volume 0 to 1. Names that are not one-shot sounds are ignored.
    void play(const std::string& name, float volume = 1.0f);
    // Starts the loop or moves it to a new pitch (a multiplier of its base
    // note, 0.1 to 4) and volume; only its start is recorded.
    void setLoop(const std::string& name, float pitch, float volume);
    void stopLoop(const std::string& name);
    void stopAllLoops();

    const std::deque<SoundRecord>& records() const { return records_; }
    // The recorded names in the order they were asked for.
    std::vector<std::string> played() const;
    // The loops running now.
    const std::map<std::string, LoopState>& loops() const { return loops_; }
    void clearRecords() { records_.clear(); }

private:
    void record(const std::string& name, float volume, bool loop);

    std::unique_ptr<AudioBackend> backend_;
    std::function<double()> clock_;
    std::deque<SoundRecord> records_;
    std::map<std::string, LoopState> loops_;
    bool enabled_ = true;
};

} // namespace tv
