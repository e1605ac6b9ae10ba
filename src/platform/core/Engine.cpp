/*
 * Drives one world and a list of borrowed modules through each frame, and replaces that world when
 * another is asked for. A load request is only noted in pendingWorld_ and carried out as the
 * frame's last act, so no hook loses the world it is running in. Modules hear of a world before it
 * is destroyed and again once the next one is fully built.
 */
#include "platform/core/Engine.h"

#include "platform/core/Diagnostics.h"

#include <algorithm>
#include <cstdio>

namespace tv {

Engine::Engine() = default;

Engine::~Engine() {
    shutdown();
}

void Engine::shutdown() {
    // Modules are told first, while the world can still be read. Clearing both afterwards makes a
    // second call, such as the destructor's, do nothing.
    if (world_)
        for (EngineModule* m : modules_)
            m->worldUnloading(*world_);
    world_.reset();
    modules_.clear();
}

void Engine::registerWorld(int index, WorldBuilder builder) {
    builders_[index] = std::move(builder);
}

void Engine::loadWorld(int index) {
    if (!hasWorld(index)) {
        reportError("no world with build index %d", index);
        return;
    }
    // A later request in the same frame replaces this one.
    pendingWorld_ = index;
}

void Engine::loadWorldNow(int index) {
    if (!hasWorld(index)) {
        reportError("no world with build index %d", index);
        return;
    }
    switchWorld(index);
}

void Engine::switchWorld(int index) {
    if (world_) {
        for (EngineModule* m : modules_)
            m->worldUnloading(*world_);
        world_.reset();
    }
    world_ = std::make_unique<World>(*this, index);
    // The routines get the current time before the builder runs, so anything it starts counts from
    // now and not from zero.
    world_->routines().beginFrame(time_, frame_);
    builders_.at(index)(*world_);
    for (EngineModule* m : modules_)
        m->worldLoaded(*world_);
}

void Engine::removeModule(EngineModule* module) {
    std::erase(modules_, module);
}

void Engine::setFocus(bool focused) {
    if (focused_ == focused)
        return;
    focused_ = focused;
    if (world_)
        world_->broadcastFocus(focused);
}

void Engine::runFrame(double elapsed) {
    // A long stall (a debugger, a suspended laptop) must not turn into a
    // burst of catch-up steps.
    elapsed = std::clamp(elapsed, 0.0, 0.25);
    ++frame_;
    deltaTime_ = static_cast<float>(elapsed);
    time_ += elapsed;
    if (world_)
        world_->routines().beginFrame(time_, frame_);

    input_.beginFrame();
    for (EngineModule* m : modules_)
        m->beginFrame(*this);

    accumulator_ += elapsed;
    int steps = 0;
    // The small tolerance keeps rounding in the running sum from delaying a step that is due.
    while (accumulator_ + 1e-9 >= kFixedStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kFixedStep;
        ++steps;
        ++steps_;
        if (world_) {
            world_->runPhysicsStep(kFixedStep);
            world_->routines().runPhysicsStep(steps_);
        }
    }
    // At the cap the backlog is cut to one step: 0.25 s runs five steps (0.1 s), and of the 0.15 s
    // left only 0.02 s is kept.
    if (steps == kMaxStepsPerFrame)
        accumulator_ = std::min(accumulator_, static_cast<double>(kFixedStep));

    if (world_) {
        world_->runUpdate(deltaTime_);
        world_->routines().runFrame();
        world_->runLateUpdate(deltaTime_);
    }
    for (EngineModule* m : modules_)
        m->afterUpdate(*this);
    for (EngineModule* m : modules_)
        m->render(*this);

    if (world_)
        world_->finishFrame();
    if (pendingWorld_ >= 0) {
        const int next = pendingWorld_;
        // Cleared before the switch, so a load requested while the new world is being built stays
        // pending for the next frame.
        pendingWorld_ = -1;
        switchWorld(next);
    }
}

} // namespace tv
