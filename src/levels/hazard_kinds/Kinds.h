#pragma once
// The rows of the hazard-kind table (levels/HazardKinds.h), one file each.

#include "levels/HazardKinds.h"
#include "levels/LevelFile.h"

namespace tv::hazard_kinds {

extern const HazardKind kTraffic;
extern const HazardKind kBarriers;
extern const HazardKind kTrains;
extern const HazardKind kCones;
extern const HazardKind kBarricades;
extern const HazardKind kPedestrians;
extern const HazardKind kLanes;
extern const HazardKind kCirclingCars;

// The `count` of a kind whose entries are the list `list` of LevelDesc.
template <auto list> size_t countOf(const LevelDesc& level) {
    return (level.*list).size();
}

} // namespace tv::hazard_kinds
