/*
 * Holds route markers in numbered slots. SetupCollector must size the list before AddEllement can
 * fill it, and sizing again drops the earlier entries; ResetVoid skips slots still empty.
 */
#include "driving/EllementCollector.h"

#include "driving/PathElementController.h"

#include <algorithm>

namespace tv {

void EllementCollector::SetupCollector(int32_t leight) {
    pathElementController.assign(static_cast<size_t>(std::max(leight, 0)), nullptr);
}

void EllementCollector::AddEllement(PathElementController* element, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= pathElementController.size())
        return;
    pathElementController[static_cast<size_t>(index)] = element;
}

void EllementCollector::ResetVoid() {
    for (const Ref<PathElementController>& element : pathElementController)
        if (element)
            element->ResetPath();
}

} // namespace tv
