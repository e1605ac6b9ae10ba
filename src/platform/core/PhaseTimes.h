#pragma once
// Where a run's time goes: the loop's phases, each charged with the wall
// time spent in it and with the main thread's CPU time. Off unless a run
// asks for a timing report. A change of phase reads only the wall clock
// (cheap); the thread's CPU clock, a system call, is read once a frame and
// around each wait, and what it counted since its last read is shared out
// over the phases of that stretch by their wall time. A phase entered inside
// another takes its time out of the outer one (the fog's work inside the
// render, the store's syncs inside an update).

#include <array>
#include <cstddef>

namespace tv {

enum class Phase {
    StartUp,
    Physics,
    Update,
    LateUpdate,
    Interface,
    Fog,
    Render,
    StoreWrites,
    Waiting,
    // Input and events, world loads, the loop's own book-keeping.
    Other,
};
constexpr size_t kPhaseCount = static_cast<size_t>(Phase::Other) + 1;

// The report's name of a phase ("start_up", "late_update", ...).
const char* phaseName(Phase phase);

class PhaseTimes {
public:
    // Starts measuring, in the given phase.
    void enable(Phase first = Phase::StartUp);
    bool enabled() const { return enabled_; }

    // The phase now running; the time since the last change goes to the old one.
    void enter(Phase phase);
    Phase current() const { return current_; }
    // Reads the CPU clock and shares out what it counted (the frame's end).
    void settle();

    // Seconds up to the last settle().
    double cpuSeconds(Phase phase) const;
    double wallSeconds(Phase phase) const;

private:
    bool enabled_ = false;
    Phase current_ = Phase::Other;
    double lastCpu_ = 0.0;
    double lastWall_ = 0.0;
    std::array<double, kPhaseCount> cpu_{};
    std::array<double, kPhaseCount> wall_{};
    // Wall time per phase since the CPU clock was last read.
    std::array<double, kPhaseCount> unsettled_{};
};

// Runs a scope in a phase and goes back to the one before at its end.
class PhaseScope {
public:
    PhaseScope(PhaseTimes& times, Phase phase) : times_(times.enabled() ? &times : nullptr) {
        if (times_) {
            previous_ = times_->current();
            times_->enter(phase);
        }
    }
    ~PhaseScope() {
        if (times_)
            times_->enter(previous_);
    }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    PhaseTimes* times_;
    Phase previous_ = Phase::Other;
};

} // namespace tv
