/*
 * Runs a state machine in which each state plays a clip. An update advances the time, shows the
 * pose, fires the events passed, reports an end and then tries the transitions in the order they
 * were added. Handlers may change the state, so the update stops after them if the current name
 * differs. Play, activation and transitions all go through enter, which sets the time and records
 * the frame that update then skips. A looping state's time counts on past its length and is
 * wrapped just for the pose.
 */
#include "platform/ui/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr double kEndSlack = 1e-6;

long long currentFrame(const Component& c) {
    return c.world() ? c.engine().frameCount() : -1;
}

} // namespace

void Animator::addState(std::string name, AnimationClip clip, std::string cycleOffsetParameter) {
    states_.push_back({std::move(name), std::move(clip), std::move(cycleOffsetParameter)});
    if (states_.size() != 1)
        return;
    current_ = states_.front().name;
    // Laid out on an object that is already showing: start as on activation.
    if (isActiveAndEnabled())
        enter(states_.front(), 0.0);
}

void Animator::addTransition(std::string from, std::string to, std::string parameter, bool value) {
    transitions_.push_back({std::move(from), std::move(to), std::move(parameter), value});
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

const Animator::State* Animator::find(const std::string& name) const {
    for (const State& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (const State* s = find(state))
        enter(*s, normalizedTime);
}

float Animator::normalizedTime() const {
    const State* s = find(current_);
    const float length = s ? s->clip.length() : 0.0f;
    return length > 0.0f ? static_cast<float>(time_ / length) : 0.0f;
}

void Animator::enter(const State& state, double normalizedTime) {
    current_ = state.name;
    if (!state.cycleOffsetParameter.empty())
        normalizedTime += GetFloat(state.cycleOffsetParameter);
    const double length = state.clip.length();
    // A start of 0.7 with an offset of 0.5 makes 1.2: a looping clip begins at 0.2 of its length,
    // while another is clamped to its end.
    if (state.clip.loop && length > 0.0)
        normalizedTime -= std::floor(normalizedTime);
    time_ = std::clamp(normalizedTime, 0.0, 1.0) * length;
    // Cleared on each entry, so a state entered again reports its end again.
    endReported_ = false;
    startFrame_ = currentFrame(*this);
    show(state);
}

void Animator::show(const State& state) const {
    const double length = state.clip.length();
    double t = time_;
    // With length 0.5, time 1.25 shows the pose at 0.25. The stored time stays unwrapped because
    // events are matched against the running total.
    if (state.clip.loop && length > 0.0)
        t -= std::floor(t / length) * length;
    state.clip.apply(object(), static_cast<float>(std::min(t, length)));
}

bool Animator::ended(const State& state) const {
    // A looping state does not end, so a transition without a parameter cannot lead out of it.
    return !state.clip.loop && time_ >= state.clip.length() - kEndSlack;
}

void Animator::fireEvents(const State& state, double from, double to) {
    // Standing still or playing backwards fires nothing.
    if (state.clip.events.empty() || to <= from)
        return;
    const double length = state.clip.length();
    // A looping state's time counts on past its length: every lap passed counts.
    const double firstLap = state.clip.loop && length > 0.0 ? std::floor(from / length) : 0.0;
    const double lastLap = state.clip.loop && length > 0.0 ? std::floor(to / length) : 0.0;
    // With length 2, going from 1.9 to 2.3 covers laps 0 and 1, so an event at 0.1 fires as 2.1.
    for (double lap = firstLap; lap <= lastLap; lap += 1.0) {
        for (const AnimationEvent& e : state.clip.events) {
            const double at = lap * length + e.time;
            // The start is excluded and the end included, so an event exactly on an update's time
            // fires once, not again in the next update.
            if (at <= from || at > to)
                continue;
            // Index loop: a handler may add components.
            const auto& components = object().components();
            for (size_t i = 0; i < components.size(); ++i) {
                Component& c = *components[i];
                // The receiver interface is separate from Component, so this casts across to it
                // and gives null for components that do not implement it.
                if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(&c);
                    receiver && c.isActiveAndEnabled())
                    receiver->onAnimationEvent(e.function);
            }
        }
    }
}

void Animator::onEnable() {
    if (!states_.empty())
        enter(states_.front(), 0.0);
}

void Animator::update(float dt) {
    const State* state = find(current_);
    if (!state || startFrame_ == currentFrame(*this))
        return;
    const double before = time_;
    // Held at 0, so a negative speed stops at the start even in a looping state.
    time_ = std::max(0.0, time_ + static_cast<double>(dt) * speed_);
    if (!state->clip.loop)
        time_ = std::min(time_, static_cast<double>(state->clip.length()));
    show(*state);
    // A copy, since current_ itself changes when a handler enters another state.
    const std::string from = current_;
    fireEvents(*state, before, time_);
    // An event's handler may have moved to another state.
    if (current_ != from)
        return;
    if (ended(*state) && !endReported_) {
        // Set before the call: if the handler plays this state again, enter clears the flag and
        // that must last. While the state rests at its end, the flag keeps later updates from
        // reporting again.
        endReported_ = true;
        if (onStateEnd)
            onStateEnd(from);
    }
    // The handler may have moved to another state itself.
    if (current_ != from)
        return;
    for (const Transition& t : transitions_) {
        // Skipping the current state keeps a transition from any state from restarting its target
        // each frame while its parameter still holds.
        if (t.to == current_ || (!t.from.empty() && t.from != current_))
            continue;
        // A bool that was never set reads as false, so a transition waiting for false can fire
        // straight away.
        const bool fire = t.parameter.empty() ? ended(*state) : GetBool(t.parameter) == t.value;
        // A target name that matches no state is passed over, and the search goes on with the next
        // transition.
        if (const State* next = fire ? find(t.to) : nullptr) {
            enter(*next, 0.0);
            return;
        }
    }
}

} // namespace tv
