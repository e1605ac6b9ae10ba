#pragma once
// The drivable car on the root of a car template.

#include "platform/core/Component.h"

#include <vector>

namespace tv {

class CarVisualController;

class CarController final : public ComponentOf<CarController> {
public:
    Ref<CarVisualController> carVisualController;
    // Parts that only matter while driving (trail, effects, colliders' helpers).
    std::vector<Ref<Object>> NotGamePlayedElements;

    // For a car shown on a menu.
    void DisableNotGamePlayedElements();

    unsigned phases() const override { return 0; }
};

} // namespace tv
