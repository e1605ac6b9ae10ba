#pragma once
// The real road-map world, headless, with helpers to press, drag and
// release at screen points (straight into the scroller, as the world's
// pointer surface does) and to find where a level point is on the screen.

#include "worlds/SpineWorldFixture.h"

#include "platform/physics/Colliders.h"
#include "platform/render/Camera.h"
#include "roadmap/MapMoover.h"
#include "roadmap/RM_LevelPoint.h"
#include "roadmap/RoadMapCarMoover.h"
#include "roadmap/RoadMapOffer.h"
#include "ui/UiController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tv::test {

class RoadMapFixture : public SpineWorldFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // Starts world 1 and lets its set-up and the first physics steps run.
    void openMap() {
        haptics.clearRecords();
        start(worldNumber(WorldIndex::RoadMap));
        runFor(0.1);
        ui = &find<UiController>();
        moover = &find<MapMoover>();
        car = &find<RoadMapCarMoover>();
    }

    void runFor(double seconds) {
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames)
            engine.runFrame(kFrame);
    }

    RM_LevelPoint& point(size_t i) {
        auto* p = dynamic_cast<RM_LevelPoint*>(ui->rm_LevelPoints.at(i).get());
        if (!p)
            throw std::logic_error("no such level point");
        return *p;
    }

    // Where a tappable object's trigger zone is centred on the screen.
    glm::vec2 onScreen(const Object& o) {
        const Collider* zone = o.getComponent<Collider>();
        const glm::vec3 centre = o.node().transformPoint(zone ? zone->center() : glm::vec3(0.0f));
        return glm::vec2(moover->mainCamera->worldToScreenPoint(centre));
    }

    void press(glm::vec2 at) {
        engine.input().pushPointer(PointerPhase::Down, at);
        moover->OnPointerDown();
    }
    void drag(glm::vec2 at) {
        engine.input().pushPointer(PointerPhase::Drag, at);
        moover->OnDrag();
    }
    void release(glm::vec2 at) {
        engine.input().pushPointer(PointerPhase::Up, at);
        moover->OnPointerUp();
    }
    void tap(glm::vec2 at) {
        press(at);
        release(at);
    }

    int pulses(const std::string& kind) const {
        const std::vector<std::string> all = haptics.pulses();
        return static_cast<int>(std::count(all.begin(), all.end(), kind));
    }

    static bool shown(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    bool cardShown() const { return shown(ui->LevelCardMenu); }

    // Level `level` won with `stars` stars, as the store keeps it.
    void stars(int level, int count) { store.setInt("LevelProgressScore" + std::to_string(level), count); }

    UiController* ui = nullptr;
    MapMoover* moover = nullptr;
    RoadMapCarMoover* car = nullptr;
};

} // namespace tv::test
