#include "driving/CarController.h"

#include "platform/core/Object.h"

namespace tv {

void CarController::DisableNotGamePlayedElements() {
    for (const Ref<Object>& element : NotGamePlayedElements)
        if (element)
            element->setActive(false);
}

} // namespace tv
