#pragma once
// The drift arena: a walled square of road inside a grass verge, concrete
// blocks to drift around, a garage whose door opens for the car, the
// free-driving car with its skid marks, sound and chase camera, the drift
// panel and on-screen driving controls (ArenaLayout.cpp).

#include "drift_kit/DriftManager.h"

namespace tv {

class Layout;
class Object;

void layOutDriftArena(Layout& l, Object* canvas, DriftMode mode = DriftMode::Normal);

} // namespace tv
