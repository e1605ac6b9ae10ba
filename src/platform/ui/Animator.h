#pragma once
// Animator: a small state machine of clips, driven by bool and float
// parameters. States are named clips; the first state added is the default
// one, entered each time the object becomes active (and at once when added
// to an active object) (so a banner replays its
// appearance when re-activated). Transitions lead from one state (or from
// any state) to another when a bool parameter has a given value, or, with no
// parameter, when the state's clip has played to its end. A state may take
// its starting point from a float parameter (a cycle offset 0..1, so that
// several barriers swing out of step). Time advances like Animation's: from
// the frame after a state was entered, by frame time times speed. The events
// of a clip fire when its time passes them while it plays forwards: each goes
// to the components of the animated object that take animation events.

#include "platform/core/Component.h"
#include "platform/ui/AnimationClip.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tv {

// A component that an animator's clip may call at a point of its timeline
// (a barrier's arm that pauses where its swing says so).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void onAnimationEvent(const std::string& function) = 0;
};

class Animator final : public ComponentOf<Animator> {
public:
    struct State {
        std::string name;
        AnimationClip clip;
        std::string cycleOffsetParameter;
    };
    struct Transition {
        std::string from; // empty: from any other state
        std::string to;
        std::string parameter; // empty: when the clip has ended
        bool value = true;
    };

    // Called when a state whose clip does not loop reaches its end.
    std::function<void(const std::string& state)> onStateEnd;

    void addState(std::string name, AnimationClip clip, std::string cycleOffsetParameter = {});
    void addTransition(std::string from, std::string to, std::string parameter = {}, bool value = true);

    // Unknown parameters read as false and 0.
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;

    // Enters a state at once, at a point of its clip; unknown names are ignored.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    const std::string& currentState() const { return current_; }
    bool isInState(const std::string& state) const { return current_ == state; }
    // Of the current state; counts on past 1 while a looping state repeats.
    float normalizedTime() const;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    void onEnable() override;
    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    const State* find(const std::string& name) const;
    void enter(const State& state, double normalizedTime);
    void show(const State& state) const;
    bool ended(const State& state) const;
    // The events of the state's clip between the two times of one update.
    void fireEvents(const State& state, double from, double to);

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::string current_;
    double time_ = 0.0;
    float speed_ = 1.0f;
    bool endReported_ = false;
    long long startFrame_ = -1;
};

} // namespace tv
