/*
 * Times and counts store flushes, and turns a run's figures and phase times into one JSON report.
 * The writer settles the phase clock first, then reads CPU and wall seconds for each phase and
 * sets them beside the totals the caller gathered.
 */
#include "app/TimingReport.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include <sys/resource.h>

namespace tv {

bool TimedStore::flush() {
    // The scope lasts until the return, so the forwarded flush falls inside it. The count goes up
    // before the outcome is known and so includes flushes that fail.
    PhaseScope scope(times_, Phase::StoreWrites);
    ++flushes_;
    return ForwardingPreferenceStore::flush();
}

namespace {

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

bool writeTimingReport(const std::string& file, const TimingFigures& f, PhaseTimes& times,
                       std::string* error) {
    times.settle();
    const auto now = std::chrono::steady_clock::now();
    nlohmann::json phases = nlohmann::json::object();
    nlohmann::json phasesWall = nlohmann::json::object();
    for (size_t i = 0; i < kPhaseCount; ++i) {
        const auto phase = static_cast<Phase>(i);
        phases[phaseName(phase)] = times.cpuSeconds(phase);
        phasesWall[phaseName(phase)] = times.wallSeconds(phase);
    }
    // A run that drew nothing reports 0 per frame instead of dividing by zero; 300 draw calls over
    // 60 drawn frames give 5.
    const double perFrame = f.framesDrawn > 0 ? 1.0 / static_cast<double>(f.framesDrawn) : 0.0;
    const nlohmann::json report = {
        {"game_seconds", f.gameSeconds},
        {"wall_seconds", seconds(now - f.mainStarted)},
        {"first_frame_seconds",
         f.firstFrame ? nlohmann::json(seconds(*f.firstFrame - f.mainStarted)) : nlohmann::json(nullptr)},
        {"cpu_seconds", processCpuSeconds()},
        {"frames", f.frames},
        {"physics_steps", f.physicsSteps},
        {"frames_drawn", f.framesDrawn},
        {"draw_calls_per_frame", static_cast<double>(f.drawCalls) * perFrame},
        {"triangles_per_frame", static_cast<double>(f.triangles) * perFrame},
        {"store_flushes", f.storeFlushes},
        {"store_commits", f.storeCommits},
        {"phases", phases},
        {"phases_wall", phasesWall},
    };
    std::ofstream out(file, std::ios::trunc);
    out << report.dump(2) << '\n';
    // Pushes buffered text out before the check, so a late write error shows in the stream state
    // just as a failed open does.
    out.flush();
    if (!out) {
        if (error)
            *error = "cannot write " + file;
        return false;
    }
    return true;
}

} // namespace tv
