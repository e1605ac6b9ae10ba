#pragma once
// Plays a script's steps at the start of frames, before the interface takes
// the frame's input. Pointer steps take one frame each; a tap takes two
// (press, then release); waits and frame counts let the game run. A wait of
// s seconds ends in the first frame at least s of game time after the one it
// began in: ceil(s * 60) frames headless, whatever came before it.

#include "app/Script.h"
#include "platform/core/Engine.h"
#include "platform/ui/ScreenRect.h"

#include <functional>
#include <optional>
#include <string>

namespace tv {

struct ScriptHooks {
    // The screen rectangle of the visible interface object with that name,
    // or else of the world object with a collider in view (a map's point).
    std::function<std::optional<ScreenRect>(World&, const std::string&)> findVisible;
    // False when the dump could not be written: the step fails.
    std::function<bool(const std::string&)> dump;
    std::function<void(const std::string&)> screenshot;
    std::function<void(double)> advanceClock;
};

class ScriptRunner : public EngineModule {
public:
    ScriptRunner(std::vector<ScriptStep> steps, ScriptHooks hooks);

    void beginFrame(Engine& engine) override;
    void afterUpdate(Engine& engine) override;
    bool finished() const {
        return next_ >= steps_.size() && !pendingRelease_ && waitFrames_ == 0 && !waiting_;
    }
    // Every step has begun and the last one, a wait, still runs: steps
    // appended now play as if the script had held them all along.
    bool onItsLastWait() const { return next_ >= steps_.size() && waiting_ && !pendingRelease_; }
    // More steps after the last one, as if the script had named them (a tool
    // that picks each step from what the game shows).
    void append(std::vector<ScriptStep> steps);
    // Set when a step could not be carried out; the run stops with it.
    const std::string& error() const { return error_; }
    // A step whose outcome is known only later (a screenshot, written when
    // its frame is drawn) failed: the run stops as for any failed step.
    void fail(const std::string& why) {
        if (error_.empty())
            error_ = why;
    }

private:
    // Carries out steps until one needs frames to pass.
    void advance(Engine& engine);

    std::vector<ScriptStep> steps_;
    ScriptHooks hooks_;
    size_t next_ = 0;
    long long waitFrames_ = 0;
    bool waiting_ = false;
    double waitUntil_ = 0.0;
    std::optional<glm::vec2> pendingRelease_;
    std::string error_;
};

} // namespace tv
