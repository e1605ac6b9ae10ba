#pragma once
// The dump's "screen" section in the play world: for the current move, the
// window rectangles (pixels, [left, top, right, bottom]) of its target bay,
// of the car being driven and of every part of the interface that can
// stand over the lot, so that a check can see what covers what.

namespace tv {

class Engine;

void addPlayScreenDumpSection(Engine& engine);

} // namespace tv
