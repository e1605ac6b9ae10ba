#pragma once
// A car's looks: its colour and its roof lamp.

#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace tv {

class CarVisualController final : public ComponentOf<CarVisualController> {
public:
    int32_t DefaultColorIndex = 0;
    // One object per lamp; only the chosen one is shown.
    std::vector<Ref<Object>> Lamps;
    int32_t SkinIndex = 0;
    int32_t LampIndex = 0;

    void SetupSkin(int32_t index);
    void SetupLamp(int32_t index);

    unsigned phases() const override { return 0; }
};

} // namespace tv
