#include "driving/CarVisualController.h"

#include "platform/core/Object.h"

namespace tv {

void CarVisualController::SetupSkin(int32_t index) {
    SkinIndex = index;
}

void CarVisualController::SetupLamp(int32_t index) {
    LampIndex = index;
    for (size_t i = 0; i < Lamps.size(); ++i)
        if (Lamps[i])
            Lamps[i]->setActive(static_cast<int32_t>(i) == index);
}

} // namespace tv
