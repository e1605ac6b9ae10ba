#pragma once
// Runs the timed routines of one world. Frame waits, time waits and condition
// waits are checked once per frame (after the updates); physics-step waits
// right after each physics step. A routine stopped while it runs is
// destroyed as soon as it suspends.

#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

#include <string>
#include <vector>

namespace tv {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    void start(Component* owner, const std::string& name, Routine routine);
    void stop(const Component* owner, const std::string& name);
    void stopAll(const Component* owner);
    bool isRunning(const Component* owner, const std::string& name) const;

    // Called by the loop: the frame's clock is set before its updates, so a
    // routine started in an update waits from that frame on.
    void beginFrame(double gameTime, long long frame);
    void runFrame();
    // Called after each physics step with the number of steps completed.
    void runPhysicsStep(long long completedSteps);

    double time() const { return time_; }
    long long frame() const { return frame_; }
    long long physicsStep() const { return step_; }

    // Names of the running routines in start order, for state dumps.
    std::vector<std::string> runningNames() const;
    size_t count() const;
    // Destroys every routine (world unload).
    void clear();

private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
    };
    bool ready(const Entry& e) const;
    void resume(size_t index);
    void compact();

    std::vector<Entry> entries_;
    double time_ = 0.0;
    long long frame_ = 0;
    long long step_ = 0;
    int running_ = 0; // depth of resumes in progress
};

} // namespace tv
