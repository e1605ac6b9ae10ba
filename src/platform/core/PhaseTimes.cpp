/*
 * Charges wall time to the phase being left and keeps a copy in unsettled_ until settle() divides
 * the thread's CPU time over it. enable() sets the starting marks for both clocks; before it,
 * enter() and settle() do nothing. CLOCK_THREAD_CPUTIME_ID counts the calling thread alone, so one
 * thread has to make all these calls.
 */
#include "platform/core/PhaseTimes.h"

#include <ctime>

namespace tv {

namespace {

double readClock(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

const char* phaseName(Phase phase) {
    static constexpr const char* kNames[kPhaseCount] = {"start_up",  "physics", "update", "late_update",
                                                        "interface", "fog",     "render", "store_writes",
                                                        "waiting",   "other"};
    return kNames[static_cast<size_t>(phase)];
}

void PhaseTimes::enable(Phase first) {
    enabled_ = true;
    current_ = first;
    lastCpu_ = readClock(CLOCK_THREAD_CPUTIME_ID);
    lastWall_ = readClock(CLOCK_MONOTONIC);
}

void PhaseTimes::enter(Phase phase) {
    if (!enabled_ || phase == current_)
        return;
    // A wait spends wall time without CPU: its stretch is measured on its own.
    const bool wait = phase == Phase::Waiting || current_ == Phase::Waiting;
    const double wall = readClock(CLOCK_MONOTONIC);
    const size_t i = static_cast<size_t>(current_);
    wall_[i] += wall - lastWall_;
    unsettled_[i] += wall - lastWall_;
    lastWall_ = wall;
    // Settled while current_ is still the old phase, so the CPU time counted so far stays on its
    // own side of the wait.
    if (wait)
        settle();
    current_ = phase;
}

void PhaseTimes::settle() {
    if (!enabled_)
        return;
    const double wall = readClock(CLOCK_MONOTONIC);
    const size_t now = static_cast<size_t>(current_);
    wall_[now] += wall - lastWall_;
    unsettled_[now] += wall - lastWall_;
    lastWall_ = wall;
    const double cpu = readClock(CLOCK_THREAD_CPUTIME_ID);
    double total = 0.0;
    for (double w : unsettled_)
        total += w;
    const double counted = cpu - lastCpu_;
    lastCpu_ = cpu;
    for (size_t i = 0; i < kPhaseCount; ++i) {
        // With 3 ms of update, 1 ms of render and 2 ms of CPU time, update gets 1.5 and render
        // 0.5. When no wall time passed, the current phase takes it all, which avoids dividing by
        // zero.
        cpu_[i] += total > 0.0 ? counted * unsettled_[i] / total : (i == now ? counted : 0.0);
        unsettled_[i] = 0.0;
    }
}

double PhaseTimes::cpuSeconds(Phase phase) const {
    return cpu_[static_cast<size_t>(phase)];
}

double PhaseTimes::wallSeconds(Phase phase) const {
    return wall_[static_cast<size_t>(phase)];
}

} // namespace tv
