/*
 * Writes the state of the road map as JSON for the engine's state dump. The registered callback
 * runs mapJson over the world's active objects and collects the map scroller, the car and the UI
 * controller wherever it meets them, with pointJson describing each level point. It only reads the
 * components. A part that is not found among the active objects leaves its keys out.
 */
#include "roadmap/RoadMapDump.h"

#include "common/Vocabulary.h"
#include "driving/CarController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "roadmap/MapMoover.h"
#include "roadmap/RM_LevelPoint.h"
#include "roadmap/RoadMapCarMoover.h"
#include "roadmap/RoadMapOffer.h"
#include "ui/UiController.h"

#include <cmath>

namespace tv {

namespace {

// Dumped positions and speeds keep 4 decimals, so runs compare cleanly.
double rounded(float value) {
    // Widens to double before scaling, so the rounding itself adds no float error: 1.23456 becomes
    // 12345.6, then 12346, then 1.2346.
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

// A null reference counts as not shown, and so does an object under an inactive parent.
bool shown(const Ref<Object>& o) {
    return o && o->activeInHierarchy();
}

nlohmann::json pointJson(const RM_LevelPoint& p) {
    int stars = 0;
    for (const Ref<Object>& star : p.Stars)
        stars += shown(star) ? 1 : 0;
    // Unlock is asked first, so a point with both looks active reports "unlocked".
    const char* look = shown(p.Unlock) ? "unlocked" : shown(p.Lock) ? "locked" : "none";
    nlohmann::json out{{"name", p.object().name()},
                       {"index", p.Index},
                       {"look", look},
                       {"select", shown(p.Select)},
                       {"stars", stars},
                       {"holder", p.Holder ? rounded(p.Holder->node().localPosition().y) : 0.0},
                       {"distance", rounded(p.pointPosition())},
                       {"z", rounded(p.node().position().z)}};
    // The "offer" key exists only when a child carries a RoadMapOffer. With several such children
    // the last one decides the value.
    if (p.AdsOfferPosition)
        for (Node* child : p.AdsOfferPosition->node().children())
            if (child->object().getComponent<RoadMapOffer>())
                out["offer"] = child->object().activeInHierarchy();
    return out;
}

nlohmann::json mapJson(World& w) {
    nlohmann::json out = nlohmann::json::object();
    for (Object* o : w.activeObjects()) {
        if (const MapMoover* m = o->getComponent<MapMoover>()) {
            out["camera_z"] = m->CameraFollower ? rounded(m->CameraFollower->node().position().z) : 0.0;
            out["target_z"] = m->CameraMovePoint ? rounded(m->CameraMovePoint->node().position().z) : 0.0;
            out["max_z"] = rounded(m->MaxZ);
            out["IsMove"] = m->IsMove;
            out["IsControl"] = m->IsControl;
            out["TapCount"] = m->TapCount;
        }
        if (const RoadMapCarMoover* c = o->getComponent<RoadMapCarMoover>()) {
            nlohmann::json car{
                {"Position", rounded(c->Position)}, {"MovePointPosition", rounded(c->MovePointPosition)},
                {"Speed", rounded(c->Speed)},       {"IsMove", c->IsMove},
                {"EffectDone1", c->EffectDone1},    {"EffectDone2", c->EffectDone2}};
            // Without a car controller the "position" key is left out, while the path values are
            // still written.
            if (c->carController) {
                const glm::vec3 at = c->carController->node().position();
                car["position"] = {rounded(at.x), rounded(at.y), rounded(at.z)};
            }
            out["car"] = car;
        }
        if (const UiController* ui = o->getComponent<UiController>()) {
            out["ChooseLevelIndex"] = ui->ChooseLevelIndex;
            out["level_card"] = shown(ui->LevelCardMenu);
            nlohmann::json points = nlohmann::json::array();
            // Null links and links of another class are skipped, so a place in the array need not
            // match the place in rm_LevelPoints; the point's "index" tells which level it is.
            for (const Ref<LevelPointLink>& link : ui->rm_LevelPoints)
                if (const auto* p = dynamic_cast<const RM_LevelPoint*>(link.get()))
                    points.push_back(pointJson(*p));
            out["points"] = points;
        }
    }
    return out;
}

} // namespace

void addRoadMapDumpSection(Engine& engine) {
    // The callback keeps a reference to the engine, which must outlive it, and asks for the world
    // at each dump because the world can change in between.
    engine.stateDump().addSection("road_map", [&engine] {
        World* w = engine.world();
        if (!w || w->buildIndex() != worldNumber(WorldIndex::RoadMap))
            return nlohmann::json();
        return mapJson(*w);
    });
}

} // namespace tv
