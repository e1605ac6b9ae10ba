/*
 * Adds the prize wheel's state to the engine's dump, taken at each request from the first active
 * object that carries a RuletkaModule, or null if there is none or another world is open.
 */
#include "roadmap/RouletteDump.h"

#include "common/Vocabulary.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "roadmap/RuletkaModule.h"

#include <cmath>

namespace tv {

namespace {

// Four decimals, so runs compare cleanly.
double rounded(float value) {
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

// SpinBool and MaxSpeed together give the phase: true and false while speeding up, both true while
// braking, both false at rest. RandomIndex keeps the last draw and is 0 before the first.
nlohmann::json rouletteJson(const RuletkaModule& r) {
    return {{"angle", rounded(r.wheelAngle())},
            {"RotateSpeed", rounded(r.RotateSpeed)},
            {"RandomIndex", r.RandomIndex},
            {"SpinBool", r.SpinBool},
            {"MaxSpeed", r.MaxSpeed}};
}

} // namespace

void addRouletteDumpSection(Engine& engine) {
    engine.stateDump().addSection("roulette", [&engine] {
        World* w = engine.world();
        if (!w || w->buildIndex() != worldNumber(WorldIndex::MainMenu))
            return nlohmann::json();
        for (Object* o : w->activeObjects())
            if (const RuletkaModule* r = o->getComponent<RuletkaModule>())
                return rouletteJson(*r);
        return nlohmann::json();
    });
}

} // namespace tv
