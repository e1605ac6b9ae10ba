/*
 * Moves a clip's time forward and writes the pose at that time into the object. Play chooses the
 * starting time, shows that pose at once and records the frame number, and update skips that same
 * frame. The current clip is kept by name and looked up at each use, so adding clips leaves no
 * stale pointer behind.
 */
#include "platform/ui/Animation.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <cmath>

namespace tv {

namespace {

// Accumulated frame times land a hair short of a clip's end.
constexpr double kEndSlack = 1e-6;

long long currentFrame(const Component& c) {
    return c.world() ? c.engine().frameCount() : -1;
}

} // namespace

void Animation::addClip(AnimationClip clip) {
    const bool first = clips_.empty();
    if (first)
        current_ = clip.name;
    clips_.push_back(std::move(clip));
    // Laid out on an object that is already showing: play as on activation.
    if (first && isActiveAndEnabled())
        onEnable();
}

const AnimationClip* Animation::clip(const std::string& name) const {
    for (const AnimationClip& c : clips_)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool Animation::Play() {
    return !clips_.empty() && Play(clips_.front().name);
}

bool Animation::Play(const std::string& name) {
    const AnimationClip* next = clip(name);
    if (!next)
        return false;
    if (playing_ && name == current_)
        return true;
    // The same clip keeps its time, so one halted by onDisable can resume where it was.
    if (name != current_)
        time_ = 0.0;
    current_ = name;
    const double length = next->length();
    // Standing at the end it would run into, the clip restarts from the other: with length 0.5,
    // time 0.5 goes to 0 at speed 1, and time 0 goes to 0.5 at speed -1.
    if (speed_ >= 0.0f && time_ >= length - kEndSlack)
        time_ = 0.0;
    else if (speed_ < 0.0f && time_ <= kEndSlack)
        time_ = length;
    playing_ = true;
    startFrame_ = currentFrame(*this);
    show();
    return true;
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0.0;
}

float Animation::normalizedTime() const {
    const AnimationClip* c = active();
    const float length = c ? c->length() : 0.0f;
    return length > 0.0f ? static_cast<float>(time_ / length) : 0.0f;
}

void Animation::setNormalizedTime(float t) {
    if (const AnimationClip* c = active()) {
        time_ = static_cast<double>(t) * c->length();
        show();
    }
}

void Animation::show() {
    if (const AnimationClip* c = active())
        c->apply(object(), static_cast<float>(time_));
}

void Animation::onEnable() {
    if (!playOnEnable || clips_.empty())
        return;
    current_ = clips_.front().name;
    time_ = speed_ >= 0.0f ? 0.0 : clips_.front().length();
    // Play returns early for a current clip that is already playing, which would skip showing the
    // first pose.
    playing_ = false;
    Play(current_);
}

void Animation::update(float dt) {
    if (!playing_ || startFrame_ == currentFrame(*this))
        return;
    const AnimationClip* c = active();
    if (!c) {
        playing_ = false;
        return;
    }
    const double length = c->length();
    time_ += static_cast<double>(dt) * speed_;
    if (c->loop) {
        // Rounding down also wraps backward play: with length 0.5, time 1.2 becomes 0.2 and -0.1
        // becomes 0.4.
        time_ = length > 0.0 ? time_ - std::floor(time_ / length) * length : 0.0;
        show();
        return;
    }
    const bool forwardEnd = speed_ >= 0.0f && time_ >= length - kEndSlack;
    const bool backwardEnd = speed_ < 0.0f && time_ <= kEndSlack;
    if (!forwardEnd && !backwardEnd) {
        show();
        return;
    }
    time_ = forwardEnd ? length : 0.0;
    show();
    // Cleared before the callback, so a Play made inside onFinished stays in force.
    playing_ = false;
    if (onFinished)
        onFinished();
}

} // namespace tv
