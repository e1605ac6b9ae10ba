/*
 * Turns keyframes into eased values and writes them into an object and its descendants. The
 * building methods insert keys and events in time order, and sampling relies on that order to find
 * the stretch a time falls in. Applying a clip samples each track, follows its path from the given
 * object and writes the result, passing over a path that leads to no child. Values travel as four
 * floats, of which a property takes the leading ones it needs; alpha takes just x.
 */
#include "platform/ui/AnimationClip.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

float applyEase(Ease ease, float t) {
    // Times outside the stretch hold its end values, though a curve may still overshoot in
    // between.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // Both halves meet at 0.5 when t is 0.5; at t = 0.75 the second gives 1 - 2 * 0.0625 =
        // 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutSine:
        return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f;
        const float u = t - 1.0f;
        // Passes the target before settling: t = 0.5 gives about 1.09, and t = 1 gives exactly 1
        // because u is 0.
        return 1.0f + (c1 + 1.0f) * u * u * u + c1 * u * u;
    }
    case Ease::Step:
        // Holds the earlier key's value until the later key is reached, then jumps.
        return t < 1.0f ? 0.0f : 1.0f;
    }
    return t;
}

glm::vec4 Track::sample(float time) const {
    if (keys.empty())
        return glm::vec4(0.0f);
    if (time <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        // The strict comparison lets the later of two keys at one time win: with keys at 0, 1 and
        // 1, time 1 passes both tests and returns the third key's value.
        if (time < b.time) {
            const float span = b.time - a.time;
            // Between keys at 0.2 and 0.6, time 0.3 gives u = 0.25. The easing is the later key's.
            const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
            return glm::mix(a.value, b.value, applyEase(b.ease, u));
        }
    }
    return keys.back().value;
}

float AnimationClip::length() const {
    // A set length can extend the clip but not cut it: 0.2 with a last key at 0.3 gives 0.3.
    // Events do not count towards the length.
    float last = length_;
    for (const Track& t : tracks)
        if (!t.keys.empty())
            last = std::max(last, t.keys.back().time);
    return last;
}

AnimationClip& AnimationClip::key(TweenProperty property, float time, glm::vec4 value, Ease ease,
                                  const std::string& path) {
    auto it = std::find_if(tracks.begin(), tracks.end(),
                           [&](const Track& t) { return t.property == property && t.path == path; });
    if (it == tracks.end()) {
        tracks.push_back({property, path, {}});
        it = tracks.end() - 1;
    }
    Keyframe k{time, value, ease};
    // A key goes after those of equal time, so the one added last is what sampling returns from
    // that time on. This lets one tween end where the next begins with another value.
    auto pos = std::upper_bound(it->keys.begin(), it->keys.end(), time,
                                [](float t, const Keyframe& existing) { return t < existing.time; });
    it->keys.insert(pos, k);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string function) {
    // Events of equal time stay in the order they were added.
    auto pos = std::upper_bound(events.begin(), events.end(), time,
                                [](float t, const AnimationEvent& existing) { return t < existing.time; });
    events.insert(pos, {time, std::move(function)});
    return *this;
}

AnimationClip& AnimationClip::tween(TweenProperty property, glm::vec4 from, glm::vec4 to, float start,
                                    float duration, Ease ease, const std::string& path) {
    // An easing shapes the stretch that leads up to its key, so the requested one belongs to the
    // second key. If the track has an earlier key, the value moves linearly from there to this
    // one.
    key(property, start, from, Ease::Linear, path);
    return key(property, start + std::max(duration, 0.0f), to, ease, path);
}

namespace {

// Walks one child name at a time, so "arm/hand" looks up arm and then hand below it. An empty path
// gives the root itself, and a name with no child ends the walk with null.
Object* findPath(Object& root, const std::string& path) {
    Object* at = &root;
    size_t begin = 0;
    while (at && begin < path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        at = at->findChild(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return at;
}

void write(Object& o, TweenProperty property, const glm::vec4& v) {
    Node& node = o.node();
    switch (property) {
    case TweenProperty::Position:
        if (UiRect* rect = o.getComponent<UiRect>())
            rect->anchoredPosition = glm::vec2(v);
        else
            node.setLocalPosition(glm::vec3(v));
        return;
    case TweenProperty::Scale:
        node.setLocalScale(glm::vec3(v));
        return;
    case TweenProperty::Rotation:
        node.setLocalEulerAngles(glm::vec3(v));
        return;
    case TweenProperty::Alpha:
        // A group's alpha stands in for those of its object's own image and label, so they are
        // left alone here.
        if (UiGroup* group = o.getComponent<UiGroup>()) {
            group->alpha = v.x;
            return;
        }
        if (Image* image = o.getComponent<Image>())
            image->color.a = v.x;
        if (Label* label = o.getComponent<Label>())
            label->color.a = v.x;
        return;
    case TweenProperty::Color:
        if (Image* image = o.getComponent<Image>())
            image->color = v;
        if (Label* label = o.getComponent<Label>())
            label->color = v;
        return;
    }
}

} // namespace

void AnimationClip::apply(Object& object, float time) const {
    for (const Track& t : tracks)
        if (Object* target = findPath(object, t.path))
            write(*target, t.property, t.sample(time));
}

AnimationClip AnimationClip::popIn(float duration, std::string name) {
    AnimationClip clip;
    clip.name = std::move(name);
    // With the default 0.3 s the scale peaks at 1.05 after 0.18 s, just as alpha reaches 1, and
    // settles to 1 in the remaining 0.12 s.
    const float peak = duration * 0.6f;
    clip.key(TweenProperty::Scale, 0.0f, glm::vec4(0.6f, 0.6f, 1.0f, 0.0f))
        .key(TweenProperty::Scale, peak, glm::vec4(1.05f, 1.05f, 1.0f, 0.0f), Ease::OutQuad)
        .key(TweenProperty::Scale, duration, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), Ease::InOutQuad)
        .tween(TweenProperty::Alpha, glm::vec4(0.0f), glm::vec4(1.0f), 0.0f, peak);
    return clip;
}

AnimationClip AnimationClip::fade(float from, float to, float duration, std::string name) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.tween(TweenProperty::Alpha, glm::vec4(from), glm::vec4(to), 0.0f, duration);
    return clip;
}

} // namespace tv
