#pragma once
// The two small acts every screen and game component repeats: showing or
// hiding a laid-out object that may be missing, and playing a haptic pulse
// through the world's haptics service (none in a template or without one).

#include "platform/core/Ref.h"
#include "platform/services/Haptics.h"

namespace tv {

class Component;
class Object;

// Shows or hides object; a missing one is left alone.
void setActive(const Ref<Object>& object, bool active);

// Plays a pulse of kind for the component's world, honouring the switch.
void pulse(const Component& owner, HapticPulse kind);

} // namespace tv
