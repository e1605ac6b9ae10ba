#pragma once
// Animation: plays named clips on its object. Time advances by the frame
// time times speed from the frame after the one in which play began, so a
// clip shows its first pose on the frame it starts and a clip of 0.5 s
// started during frame k (or after it, before frame k + 1) ends in frame
// k + 30 at 60 frames per second. A clip that does not loop stops at its end (its start when speed
// is negative), keeps its last pose and calls onFinished once.

#include "platform/core/Component.h"
#include "platform/ui/AnimationClip.h"

#include <functional>
#include <string>
#include <vector>

namespace tv {

class Animation final : public ComponentOf<Animation> {
public:
    // Rewinds and plays the first clip each time the object becomes active.
    bool playOnEnable = true;
    std::function<void()> onFinished;

    // The first clip added is the default one; on an active object it
    // starts at once when playOnEnable is set.
    void addClip(AnimationClip clip);
    const AnimationClip* clip(const std::string& name) const;
    const std::string& currentClip() const { return current_; }

    // Plays the default clip, or the named one (unknown names are ignored).
    // A clip that is playing goes on; a stopped one plays on from its
    // current time, or from the start when it stands at its end.
    bool Play();
    bool Play(const std::string& name);
    // Stops and rewinds to the start.
    void Stop();
    bool isPlaying() const { return playing_; }

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    // Time as a fraction of the current clip's length.
    float normalizedTime() const;
    // Moves the current clip to that point and shows its pose there.
    void setNormalizedTime(float t);

    void onEnable() override;
    void onDisable() override { playing_ = false; }
    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    const AnimationClip* active() const { return clip(current_); }
    void show();

    std::vector<AnimationClip> clips_;
    std::string current_;
    double time_ = 0.0;
    float speed_ = 1.0f;
    bool playing_ = false;
    long long startFrame_ = -1;
};

} // namespace tv
