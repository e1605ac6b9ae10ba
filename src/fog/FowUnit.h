#pragma once
// FowUnit: marks an object that clears the fog in a circle around itself.
// While active it is listed in both fog variants' unit lists; the fog reads
// the lists at its next recomputation.

#include "platform/core/Component.h"

namespace tv {

class FowUnit final : public ComponentOf<FowUnit> {
public:
    // Radius of the cleared area, world units.
    float radius = 10.0f;
    // Widens the fully clear core: 50 x edgeSharpness is taken off the
    // squared distance before it is compared with the radius.
    float edgeSharpness = 0.0f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    unsigned phases() const override { return 0; }
};

} // namespace tv
