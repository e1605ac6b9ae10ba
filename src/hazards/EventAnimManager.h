#pragma once
// Shows an object when its animator's clip reaches a set point (the clip's
// "ShowObject" event): a burst at the top of a bonus' hop.

#include "platform/core/Component.h"
#include "platform/ui/Animator.h"

namespace tv {

class EventAnimManager final : public ComponentOf<EventAnimManager>, public AnimationEventReceiver {
public:
    static constexpr const char* kShowEvent = "ShowObject";

    Ref<::tv::Object> Object;

    void ShowObject();

    void onAnimationEvent(const std::string& function) override;
    unsigned phases() const override { return 0; }
};

} // namespace tv
