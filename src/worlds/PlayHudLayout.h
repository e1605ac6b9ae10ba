#pragma once
// The play world's heads-up display: level header, the per-car check list,
// the feedback banners, the drag hint and the move-undo control.

namespace tv {

class Layout;
class Object;
struct WorldParts;

// Lays the HUD out under the world's canvas and wires it to the controller;
// returns the HUD's root, shown in play.
Object& layOutPlayHud(Layout& l, WorldParts& w);

} // namespace tv
