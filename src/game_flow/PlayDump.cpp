/*
 * Reports the play world as JSON: move count, outcome flags, level, path follower, cars and
 * hazards. Both public functions go through playSection, which returns null JSON outside the play
 * world and otherwise hands the first active GameController it finds to playJson.
 * addPlayDumpSection registers a callback for the full section, while movingPlaySection builds it
 * at once with the moving hazards only.
 */
#include "game_flow/PlayDump.h"

#include "common/Vocabulary.h"
#include "driving/CarController.h"
#include "driving/PathFolower.h"
#include "driving/PlayerController.h"
#include "game_flow/GameController.h"
#include "levels/HazardKinds.h"
#include "levels/LevelBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <cmath>

namespace tv {

namespace {

// Dumped positions and speeds keep 4 decimals, so runs compare cleanly.
double rounded(float value) {
    // Widening to double before scaling keeps float error out of the result: 1.23456 becomes
    // 12345.6, then 12346, then 1.2346.
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

nlohmann::json carsJson(const PlayerController& cars) {
    nlohmann::json list = nlohmann::json::array();
    // Empty slots are skipped, so a car's place in the list can differ from its index in
    // carControllers.
    for (const Ref<CarController>& car : cars.carControllers) {
        if (!car)
            continue;
        const glm::vec3 at = car->node().position();
        list.push_back(
            {{"position", {rounded(at.x), rounded(at.y), rounded(at.z)}}, {"tag", car->object().tag()}});
        list.back()["yaw"] = rounded(car->node().eulerAngles().y);
        if (car->CollisionNode)
            list.back()["hit"] = car->CollisionNode->name();
    }
    return list;
}

nlohmann::json playJson(const GameController& g, bool movingHazardsOnly) {
    const LevelBuilder* builder = g.levelbult();
    // A missing builder gives level_index -1, but "folower", "player_cars" and "hazards" are left
    // out when their source is missing, so readers must test for those keys.
    nlohmann::json game{
        {"MoveCount", g.MoveCount}, {"Lose", g.Lose},
        {"WinBool", g.WinBool},     {"WinCheck", g.WinCheck},
        {"Score", g.Score},         {"TaskComplete", g.TaskComplete},
        {"TaskTime", g.TaskTime},   {"level_index", builder ? builder->builtLevelIndex() : -1}};
    game["TimePlus"] = g.TimePlus;
    if (const PlayerController* cars = g.playerController.get()) {
        if (const PathFolower* f = cars->PlayerPathFolower.get())
            game["folower"] = {
                {"Position", rounded(f->Position)}, {"Speed", rounded(f->Speed)}, {"IsMoving", f->IsMoving}};
        game["player_cars"] = carsJson(*cars);
    }
    if (const World* w = g.world())
        game["hazards"] = hazardsJson(*w, movingHazardsOnly);
    return game;
}

nlohmann::json playSection(const Engine& engine, bool movingHazardsOnly) {
    World* w = engine.world();
    if (!w || w->buildIndex() != worldNumber(WorldIndex::Play))
        return nlohmann::json();
    for (Object* o : w->activeObjects())
        if (const GameController* g = o->getComponent<GameController>())
            return playJson(*g, movingHazardsOnly);
    return nlohmann::json();
}

} // namespace

void addPlayDumpSection(Engine& engine) {
    // The lambda holds engine by reference and reads the world when it runs, not when it is
    // registered.
    engine.stateDump().addSection("game", [&engine] { return playSection(engine, false); });
}

nlohmann::json movingPlaySection(const Engine& engine) {
    return playSection(engine, true);
}

} // namespace tv
