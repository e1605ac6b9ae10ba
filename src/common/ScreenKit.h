#pragma once
// The small acts every screen and game component repeats: showing or
// hiding a laid-out object that may be missing, and playing a haptic pulse
// or a sound through the world's services (none in a template or without
// one).

#include "platform/audio/SoundSynth.h"
#include "platform/core/Ref.h"
#include "platform/services/Haptics.h"

#include <cstdint>
#include <string>

namespace tv {

class Component;
class Object;

// Shows or hides object; a missing one is left alone.
void setActive(const Ref<Object>& object, bool active);

// Plays a pulse of kind for the component's world, honouring the switch.
void pulse(const Component& owner, HapticPulse kind);

// Seconds as "minutes:seconds": whole minutes rounded down and the seconds
// left (0 to 59), each with at least two digits: 90 reads "01:30", -1 "-01:59".
std::string minutesSeconds(int64_t seconds);

// Plays one of the game's one-shot sounds (sounds::kCoin, ...) for the
// component's world, honouring the sound switch.
void playSound(const Component& owner, const std::string& name, float volume = 1.0f);

} // namespace tv
