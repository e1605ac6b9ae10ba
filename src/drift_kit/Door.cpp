/*
 * One clip serves both directions: the sign of its speed picks opening or closing, and the clip
 * name is read once on start.
 */
#include "drift_kit/Door.h"

#include "platform/core/Object.h"
#include "platform/ui/Animation.h"

namespace tv {

void Door::onStart() {
    anim = object().getComponent<Animation>();
    if (anim)
        _animName = anim->currentClip();
}

void Door::onTriggerEnter(const Collision& collision) {
    if (!anim || collision.otherTag != kPlayerTag)
        return;
    anim->setSpeed(AnimSpeed);
    anim->setNormalizedTime(0.0f);
    anim->Play(_animName);
}

void Door::onTriggerExit(const Collision& collision) {
    if (!anim || collision.otherTag != kPlayerTag)
        return;
    anim->setSpeed(-AnimSpeed);
    const float now = anim->normalizedTime();
    // A time of 0 is taken as the clip's end, so closing starts from 1; at 0.4 it runs back from
    // there.
    anim->setNormalizedTime(now > 0.0f ? now : 1.0f);
    anim->Play(_animName);
}

} // namespace tv
