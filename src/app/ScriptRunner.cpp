#include "app/ScriptRunner.h"

namespace tv {

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScriptHooks hooks)
    : steps_(std::move(steps)), hooks_(std::move(hooks)) {}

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
    if (waiting_) {
        // Game time includes this frame's step already; the small margin
        // absorbs the rounding of 1/60 s steps.
        if (engine.time() + 1e-9 < waitUntil_)
            return;
        waiting_ = false;
    }
    advance(engine);
}

void ScriptRunner::advance(Engine& engine) {
    while (next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
        case ScriptStep::Kind::Wait:
            if (step.number <= 0.0)
                continue;
            waiting_ = true;
            // The frame now starting is the first one of the wait.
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
                error_ = "tap: no visible interface object named \"" + step.text + "\"";
                return;
            }
            const glm::vec2 centre = rect->center();
            engine.input().pushPointer(PointerPhase::Down, centre);
            pendingRelease_ = centre;
            return;
        }
        case ScriptStep::Kind::Focus:
            engine.setFocus(step.flag);
            continue;
        case ScriptStep::Kind::AdvanceClock:
            if (hooks_.advanceClock)
                hooks_.advanceClock(step.number);
            continue;
        case ScriptStep::Kind::Dump:
            if (hooks_.dump)
                hooks_.dump(step.text);
            continue;
        case ScriptStep::Kind::Screenshot:
            if (hooks_.screenshot)
                hooks_.screenshot(step.text);
            continue;
        }
    }
}

} // namespace tv
