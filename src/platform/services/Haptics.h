#pragma once
// Haptic feedback: four pulse kinds behind one on/off switch. Every pulse
// actually played is recorded with the caller's time for the state dump;
// pulses asked for while the switch is off are neither played nor recorded.

#include <memory>
#include <string>
#include <vector>

namespace tv {

enum class HapticPulse { Medium, Selection, Success, Failure };

// "Medium", "Selection", "Success" or "Failure".
const char* hapticPulseName(HapticPulse kind);

// Where pulses are felt.
class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual void play(HapticPulse kind) = 0;
};

// Headless runs: nothing to feel.
class NullHapticBackend final : public HapticBackend {
public:
    void play(HapticPulse) override {}
};

struct HapticRecord {
    HapticPulse kind;
    double at; // the caller's time (game seconds or a sequence number)
};

class Haptics {
public:
    // Starts switched on, with the null backend when none is given.
    explicit Haptics(std::unique_ptr<HapticBackend> backend = nullptr);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Plays and records the pulse when switched on; otherwise does nothing.
    void pulse(HapticPulse kind, double at);

    const std::vector<HapticRecord>& records() const { return records_; }
    // The kinds' names in the order they were played.
    std::vector<std::string> pulses() const;
    void clearRecords() { records_.clear(); }

private:
    std::unique_ptr<HapticBackend> backend_;
    std::vector<HapticRecord> records_;
    bool enabled_ = true;
};

} // namespace tv
