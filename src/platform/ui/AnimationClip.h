#pragma once
// AnimationClip: tweens of an object's placement and looks over time, as
// keyframed tracks. A track drives one property of the animated object or of
// a descendant found by a slash-separated path of child names:
//   Position  an interface object's anchoredPosition (x, y); otherwise the
//             node's local position
//   Scale     the node's local scale (interface objects scale about the pivot)
//   Rotation  the node's local Euler angles, degrees (interface: z)
//   Alpha     the object's UiGroup alpha, or else its image's and label's alpha
//   Color     its image's and label's colour (r, g, b, a)
// Between two keys the value moves with the later key's easing.

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace tv {

class Object;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutSine, OutBack, Step };

float applyEase(Ease ease, float t);

enum class TweenProperty { Position, Scale, Rotation, Alpha, Color };

struct Keyframe {
    float time;
    glm::vec4 value;
    Ease ease = Ease::Linear; // of the stretch that ends at this key
};

struct Track {
    TweenProperty property;
    std::string path; // empty: the animated object itself
    std::vector<Keyframe> keys;

    glm::vec4 sample(float time) const;
};

// A call an animator makes when its clip passes a point in time: the name
// is handed to the components of the animated object that take events.
struct AnimationEvent {
    float time;
    std::string function;
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    std::vector<Track> tracks;
    // In time order.
    std::vector<AnimationEvent> events;

    // Seconds; the last key's time unless set longer.
    float length() const;
    void setLength(float seconds) { length_ = seconds; }

    // Adds keys in time order to the track of that property and path.
    AnimationClip& key(TweenProperty property, float time, glm::vec4 value, Ease ease = Ease::Linear,
                       const std::string& path = {});
    // Adds an event at that time, keeping the events in time order.
    AnimationClip& event(float time, std::string function);
    // A tween from one value to another over [start, start + duration].
    AnimationClip& tween(TweenProperty property, glm::vec4 from, glm::vec4 to, float start, float duration,
                         Ease ease = Ease::Linear, const std::string& path = {});

    // Writes the clip's values at that time into the object and its descendants.
    void apply(Object& object, float time) const;

    // A panel popping in: scale 0.6 -> 1.05 -> 1 while alpha goes 0 -> 1.
    static AnimationClip popIn(float duration = 0.3f, std::string name = "PopIn");
    // Alpha from one value to another.
    static AnimationClip fade(float from, float to, float duration, std::string name = "Fade");

private:
    float length_ = 0.0f;
};

} // namespace tv
