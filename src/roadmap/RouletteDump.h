#pragma once
// The roulette's section of the state dump.

namespace tv {

class Engine;

// "roulette", in the main menu only: the wheel's angle (degrees clockwise
// from rest), its speed, the drawn prize and the spin's flags.
void addRouletteDumpSection(Engine& engine);

} // namespace tv
