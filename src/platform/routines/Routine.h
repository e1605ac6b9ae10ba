#pragma once
// Timed routines: coroutines that wait for game time, frames, physics steps
// or a condition. A routine is started by name on a component
// (Component::startRoutine) and the scheduler of its world owns the
// coroutine frame from then on.
//
//   Routine WinCheckIE(float delay) {          // parameters by value
//       co_await WaitSeconds(delay);
//       co_await WaitUntil([this] { return follower->Speed < 1.0f; });
//       ...
//   }
//
// Never write a routine as a capturing lambda: its captures dangle after the
// first wait. Member functions are fine: the routine dies with its component.

#include <coroutine>
#include <functional>
#include <utility>

namespace tv {

class RoutineScheduler;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, Frames, PhysicsSteps, Condition };
    Kind kind = Kind::None;
    double untilTime = 0.0;   // Seconds: resume once game time reaches it
    long long untilCount = 0; // Frames / PhysicsSteps: resume at this count
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the frame over (to the scheduler).
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Awaitables. Each records its wait in the routine's promise.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes once the next frame's routines run (same as WaitFrames{1}).
struct NextFrame : WaitFrames {
    NextFrame() : WaitFrames{1} {}
};

struct WaitPhysicsSteps {
    int steps = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace tv
