#pragma once
// Turns a checked level description into its template: a root object with the
// LevelController and, below it, the ground, markings, obstacles, parked cars,
// player paths, guides and hazards.

#include "levels/LevelFile.h"
#include "platform/core/ObjectStore.h"

#include <memory>
#include <string>

namespace tv {

// Where a parked or moving obstacle car stands and how it looks; the car's
// body is put there from the car templates.
class CarSlot : public ComponentOf<CarSlot> {
public:
    int CarModelIndex = 0;
    int ColorIndex = 0;
    // Stands braked on its wheels; false for a car that a mover drives.
    bool Parked = true;
    unsigned phases() const override { return 0; }
};

// Throws std::runtime_error for a description the level file's checks would
// refuse and the template cannot be made from (a route its points do not
// make, a move naming a traffic car the level lacks).
std::unique_ptr<Prefab> buildLevelPrefab(const LevelDesc& level, const std::string& rootName);

} // namespace tv
