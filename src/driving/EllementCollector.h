#pragma once
// The markers of one route, kept in slot order so they can all be put back
// at once.

#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace tv {

class PathElementController;

class EllementCollector final : public ComponentOf<EllementCollector> {
public:
    std::vector<Ref<PathElementController>> pathElementController;

    // A new array of that many empty slots; a negative count gives none.
    void SetupCollector(int32_t leight);
    // Slots that do not exist are ignored.
    void AddEllement(PathElementController* element, int32_t index);
    void ResetVoid();

    unsigned phases() const override { return 0; }
};

} // namespace tv
