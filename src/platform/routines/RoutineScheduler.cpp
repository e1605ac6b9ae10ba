#include "platform/routines/RoutineScheduler.h"

#include "platform/core/Component.h"

#include <algorithm>

namespace tv {

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::start(Component* owner, const std::string& name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h)
        return;
    h.promise().scheduler = this;
    entries_.push_back(Entry{Ref<Component>(owner), owner, name, h});
    resume(entries_.size() - 1);
    if (running_ == 0)
        compact();
}

void RoutineScheduler::stop(const Component* owner, const std::string& name) {
    for (Entry& e : entries_)
        if (e.ownerKey == owner && e.name == name)
            e.stopped = true;
    if (running_ == 0)
        compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (Entry& e : entries_)
        if (e.ownerKey == owner)
            e.stopped = true;
    if (running_ == 0)
        compact();
}

bool RoutineScheduler::isRunning(const Component* owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.stopped && e.ownerKey == owner && e.name == name && !e.handle.done();
    });
}

void RoutineScheduler::beginFrame(double gameTime, long long frame) {
    time_ = gameTime;
    frame_ = frame;
}

namespace {

// Game time is a sum of frame times and waits are given as floats, so a wait
// of a whole number of frames can come out a hair longer than those frames;
// this slack, far below a frame, keeps it from slipping to the next one.
constexpr double kWaitSlack = 1e-6;

} // namespace

bool RoutineScheduler::ready(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
    case RoutineWait::Kind::None:
        return true;
    case RoutineWait::Kind::Seconds:
        return time_ + kWaitSlack >= w.untilTime;
    case RoutineWait::Kind::Frames:
        return frame_ >= w.untilCount;
    case RoutineWait::Kind::PhysicsSteps:
        return false;
    case RoutineWait::Kind::Condition:
        return frame_ >= w.untilCount && (!w.condition || w.condition());
    }
    return false;
}

void RoutineScheduler::resume(size_t index) {
    // The entry vector may grow while the routine runs: work on copies.
    Routine::Handle h = entries_[index].handle;
    h.promise().wait = RoutineWait{};
    ++running_;
    h.resume();
    --running_;
    if (h.done())
        entries_[index].stopped = true;
}

void RoutineScheduler::runFrame() {
    const size_t count = entries_.size();
    ++running_;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped)
            continue;
        if (!e.owner) {
            e.stopped = true;
            continue;
        }
        if (e.handle.promise().wait.kind != RoutineWait::Kind::PhysicsSteps && ready(e))
            resume(i);
    }
    --running_;
    compact();
}

void RoutineScheduler::runPhysicsStep(long long completedSteps) {
    step_ = completedSteps;
    const size_t count = entries_.size();
    ++running_;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.owner)
            continue;
        const RoutineWait& w = e.handle.promise().wait;
        if (w.kind == RoutineWait::Kind::PhysicsSteps && step_ >= w.untilCount)
            resume(i);
    }
    --running_;
    compact();
}

void RoutineScheduler::compact() {
    auto dead = std::stable_partition(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return !e.stopped && e.owner; });
    std::vector<Routine::Handle> doomed;
    for (auto it = dead; it != entries_.end(); ++it)
        doomed.push_back(it->handle);
    entries_.erase(dead, entries_.end());
    // Destroying a frame runs destructors of its locals, which may stop or
    // start other routines: the list is consistent before that happens.
    for (Routine::Handle h : doomed)
        h.destroy();
}

std::vector<std::string> RoutineScheduler::runningNames() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        if (!e.stopped && e.owner)
            names.push_back(e.name);
    return names;
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.stopped && e.owner; }));
}

void RoutineScheduler::clear() {
    for (Entry& e : entries_)
        e.stopped = true;
    compact();
}

} // namespace tv
