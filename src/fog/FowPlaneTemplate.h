#pragma once
// The fog plane template that fog components instantiate: a unit square in
// its local XY plane (each fog variant turns it into place and scales it by
// fowPlaneScale), split into cells x cells with shared vertices so that the
// per-vertex fog density shades smoothly, painted by a transparent, unlit,
// two-sided material that takes its tint as "_TintColor".

#include <memory>

namespace tv {

class Prefab;

// The fog's own layer in our worlds: only the fog camera draws it.
constexpr int kFowLayer = 8;

std::shared_ptr<Prefab> buildFowPlaneTemplate(int layer = kFowLayer, int cells = 64);

} // namespace tv
