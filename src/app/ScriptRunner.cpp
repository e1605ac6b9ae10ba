#include "app/ScriptRunner.h"

namespace tv {

namespace {

// Game time is a running sum of frame steps; its rounding, even over hours
// of frames, stays far below this, which is far below a frame.
constexpr double kTimeRounding = 1e-7;

} // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScriptHooks hooks)
    : steps_(std::move(steps)), hooks_(std::move(hooks)) {}

void ScriptRunner::append(std::vector<ScriptStep> steps) {
    // Safe between frames in mid-script: next_ is an index, so it stays right when the vector
    // reallocates.
    steps_.insert(steps_.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

void ScriptRunner::beginFrame(Engine& engine) {
    if (!error_.empty())
        return;
    if (pendingRelease_) {
        engine.input().pushPointer(PointerPhase::Up, *pendingRelease_);
        pendingRelease_.reset();
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (waiting_)
        return;
    advance(engine);
}

// A wait is over at the end of the frame that let its time pass, so a script
// that ends on a wait ends with that frame rather than one frame later.
void ScriptRunner::afterUpdate(Engine& engine) {
    if (waiting_ && engine.time() + kTimeRounding >= waitUntil_)
        waiting_ = false;
}

void ScriptRunner::advance(Engine& engine) {
    while (next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
        case ScriptStep::Kind::Wait:
            if (step.number <= 0.0)
                continue;
            // Measured from the start of this frame's time step, which is the
            // first frame of the wait: 1/60 s frames then take ceil(s * 60) of them.
            waiting_ = true;
            waitUntil_ = engine.time() - engine.deltaTime() + step.number;
            return;
        case ScriptStep::Kind::Frames:
            if (step.number < 1.0)
                continue;
            waitFrames_ = static_cast<long long>(step.number) - 1;
            return;
        case ScriptStep::Kind::Press:
            engine.input().pushPointer(PointerPhase::Down, step.point);
            return;
        case ScriptStep::Kind::Drag:
            engine.input().pushPointer(PointerPhase::Drag, step.point);
            return;
        case ScriptStep::Kind::Release:
            engine.input().pushPointer(PointerPhase::Up, step.point);
            return;
        case ScriptStep::Kind::Tap: {
            std::optional<ScreenRect> rect;
            if (hooks_.findVisible && engine.world())
                rect = hooks_.findVisible(*engine.world(), step.text);
            if (!rect) {
                error_ = "tap: no visible interface or map object named \"" + step.text + "\"";
                return;
            }
            const glm::vec2 centre = rect->center();
            engine.input().pushPointer(PointerPhase::Down, centre);
            pendingRelease_ = centre;
            return;
        }
        case ScriptStep::Kind::KeyDown:
        case ScriptStep::Kind::KeyUp:
            engine.input().setKey(static_cast<int>(step.number), step.kind == ScriptStep::Kind::KeyDown);
            continue;
        case ScriptStep::Kind::Focus:
            engine.setFocus(step.flag);
            continue;
        case ScriptStep::Kind::AdvanceClock:
            if (hooks_.advanceClock)
                hooks_.advanceClock(step.number);
            continue;
        case ScriptStep::Kind::Dump:
            if (hooks_.dump && !hooks_.dump(step.text)) {
                error_ = "dump: the state dump was not written to " + step.text;
                return;
            }
            continue;
        case ScriptStep::Kind::Screenshot:
            if (hooks_.screenshot)
                hooks_.screenshot(step.text);
            continue;
        }
    }
}

} // namespace tv
