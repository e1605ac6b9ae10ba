#pragma once
// The garage's section of the state dump.

namespace tv {

class Engine;

// "garage", in the garage world only: the previews of the interface and of
// the stand (which car it shows, in which paint and lamp), the shown page,
// every card's state and the buy and video buttons.
void addGarageDumpSection(Engine& engine);

} // namespace tv
