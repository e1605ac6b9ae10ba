/*
 * Holds the table of hazard kinds and the dump that walks it. hazardsJson picks the kinds wanted,
 * then passes over the active objects once and offers each object with components to every picked
 * kind. Obstacle cars and bonuses are no rows of the table, so they are handled by hand in the
 * full dump.
 */
#include "levels/HazardKinds.h"

#include "hazards/BonusPickup.h"
#include "hazards/HazardsDump.h"
#include "hazards/StaticCarController.h"
#include "levels/hazard_kinds/Kinds.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace tv {

// The table is static, so the returned span stays valid after the call.
std::span<const HazardKind* const> hazardKinds() {
    // The order a level reads, builds and dumps its hazards in.
    static const HazardKind* const kinds[] = {
        &hazard_kinds::kTraffic, &hazard_kinds::kBarriers,     &hazard_kinds::kTrains,
        &hazard_kinds::kCones,   &hazard_kinds::kBarricades,   &hazard_kinds::kPedestrians,
        &hazard_kinds::kLanes,   &hazard_kinds::kCirclingCars,
    };
    return kinds;
}

const HazardKind* findHazardKind(std::string_view fileKey) {
    for (const HazardKind* kind : hazardKinds())
        if (fileKey == kind->fileKey)
            return kind;
    return nullptr;
}

nlohmann::json hazardsJson(const World& world, bool movingOnly) {
    std::vector<const HazardKind*> kinds;
    for (const HazardKind* kind : hazardKinds())
        if (kind->moves || !movingOnly)
            kinds.push_back(kind);
    nlohmann::json out = nlohmann::json::object();
    if (!movingOnly)
        out = {{"obstacle_cars", nlohmann::json::array()}, {"bonuses", nlohmann::json::array()}};
    // Lists are made up front, so a kind with no hazards shows an empty array and not a missing
    // key.
    for (const HazardKind* kind : kinds)
        out[kind->dumpKey] = nlohmann::json::array();
    for (const Object* o : world.activeObjects()) {
        // Every hazard is known by a component of its object; most objects
        // (nodes of models and of the interface) hold none.
        if (o->components().empty())
            continue;
        if (!movingOnly)
            if (const auto* car = o->getComponent<StaticCarController>())
                out["obstacle_cars"].push_back(hazard_dump::obstacleCar(*car));
        // A null entry means the object is not of that kind; one object may add entries to several
        // lists.
        for (const HazardKind* kind : kinds)
            if (nlohmann::json entry = kind->dump(*o); !entry.is_null())
                out[kind->dumpKey].push_back(std::move(entry));
        if (!movingOnly)
            if (const auto* bonus = o->getComponent<BonusPickup>())
                out["bonuses"].push_back(hazard_dump::bonus(*bonus));
    }
    // Totals need the finished lists, so they run after the walk.
    for (const HazardKind* kind : kinds)
        if (kind->dumpTotals)
            kind->dumpTotals(out);
    return out;
}

} // namespace tv
