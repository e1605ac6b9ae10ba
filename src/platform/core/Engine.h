#pragma once
// Engine: the application loop. One thread; each frame runs
//   input and service events (modules' beginFrame)
//   fixed physics steps of 0.02 s, as many as the elapsed time needs (capped)
//   per-frame hooks, timed routines, after-frame hooks
//   render (modules), then destruction and any world load.
// Headless, the caller passes a fixed virtual frame time, so runs repeat.

#include "platform/core/PhaseTimes.h"
#include "platform/core/Services.h"
#include "platform/core/StateDump.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tv {

// A part of the platform that joins the loop: window and input, renderer,
// interface system, the headless script runner.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void beginFrame(Engine&) {}
    virtual void afterUpdate(Engine&) {}
    virtual void render(Engine&) {}
    virtual void worldLoaded(World&) {}
    virtual void worldUnloading(World&) {}
    // The phase its beginFrame and afterUpdate work is charged to.
    virtual Phase phase() const { return Phase::Other; }
};

using WorldBuilder = std::function<void(World&)>;

class Engine {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxStepsPerFrame = 5;
    static constexpr int kWorldCount = 5;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    // The state dump that every part registers its section with.
    StateDump& stateDump() { return stateDump_; }
    const StateDump& stateDump() const { return stateDump_; }
    // Where the run's time goes, when a timing report was asked for.
    PhaseTimes& phaseTimes() { return phaseTimes_; }
    const PhaseTimes& phaseTimes() const { return phaseTimes_; }

    // Game time in seconds since start, and this frame's step.
    double time() const { return time_; }
    // Seconds the loop has run, paused or not: what a script's wait counts.
    double runTime() const { return runTime_; }
    // This frame's step of runTime, paused or not.
    float runDeltaTime() const { return runDeltaTime_; }
    float deltaTime() const { return deltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    long long frameCount() const { return frame_; }
    long long physicsStepCount() const { return steps_; }

    // Whether this frame's picture will be drawn: a run that draws only some
    // frames (headless: none, or its screenshots) says which, and work seen
    // only in the picture may wait for a frame that is drawn. Unset, every
    // frame is.
    void setDrawnFrames(std::function<bool()> willDraw) { drawnFrames_ = std::move(willDraw); }
    bool frameWillBeDrawn() const { return !drawnFrames_ || drawnFrames_(); }

    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Worlds by build index (0 main menu, 1 road map, 2 play, 3 garage, 4 drift arena).
    void registerWorld(int index, WorldBuilder builder);
    bool hasWorld(int index) const { return builders_.count(index) != 0; }
    // Takes effect at the end of the current frame.
    void loadWorld(int index);
    // Builds the world at once (start-up, tests).
    void loadWorldNow(int index);
    int activeWorldIndex() const { return world_ ? world_->buildIndex() : -1; }
    World* world() const { return world_.get(); }

    void setFocus(bool focused);
    bool focused() const { return focused_; }
    // While paused no game time passes: no physics steps, no per-frame hooks,
    // no timed routines. Input and the modules (the interface, rendering) go
    // on, so a pause panel can still be tapped.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Modules are owned by the caller and must outlive the engine's use of them.
    void addModule(EngineModule* module) { modules_.push_back(module); }
    void removeModule(EngineModule* module);

    // Discards the world while the modules and services still exist; the
    // owner calls it before tearing those down.
    void shutdown();

    // Runs one frame that covers `elapsed` seconds.
    void runFrame(double elapsed);

private:
    void switchWorld(int index);

    Services services_;
    StateDump stateDump_;
    PhaseTimes phaseTimes_;
    Input input_;
    std::map<int, WorldBuilder> builders_;
    std::unique_ptr<World> world_;
    std::vector<EngineModule*> modules_;
    std::function<bool()> drawnFrames_;
    int pendingWorld_ = -1;
    double time_ = 0.0;
    double runTime_ = 0.0;
    float runDeltaTime_ = 0.0f;
    float deltaTime_ = 0.0f;
    double accumulator_ = 0.0;
    long long frame_ = 0;
    long long steps_ = 0;
    int targetFrameRate_ = 60;
    bool focused_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
};

} // namespace tv
