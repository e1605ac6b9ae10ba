/*
 * Each wait only notes its goal in the routine's promise; the scheduler compares that with its own
 * clock and counters and resumes the frame. The promise's scheduler must be set before the first
 * resume, since the waits read it.
 */
#include "platform/routines/Routine.h"

#include "platform/routines/RoutineScheduler.h"

#include <cstdio>
#include <exception>

namespace tv {

void Routine::promise_type::unhandled_exception() {
    // Game logic does not throw; a throwing routine is a programming error.
    std::fputs("fatal: exception escaped a timed routine\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        // Emptying other leaves one owner, so the frame is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Seconds;
    w.untilTime = h.promise().scheduler->time() + seconds;
}

void WaitFrames::await_suspend(Routine::Handle h) const {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Frames;
    // Zero or less counts as 1: at frame 7, WaitFrames{0} resumes at frame 8.
    w.untilCount = h.promise().scheduler->frame() + (frames < 1 ? 1 : frames);
}

void WaitPhysicsSteps::await_suspend(Routine::Handle h) const {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::PhysicsSteps;
    w.untilCount = h.promise().scheduler->physicsStep() + (steps < 1 ? 1 : steps);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Condition;
    // await_ready() has just tested the condition, so the next test waits a frame; an empty
    // condition then passes.
    w.untilCount = h.promise().scheduler->frame() + 1;
    w.condition = condition;
}

} // namespace tv
