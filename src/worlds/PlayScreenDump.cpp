/*
 * Adds a "screen" section to the engine's state dump. Its callback takes the first active object
 * with a GameController in the play world, and screenJson then gathers the camera, level and cars
 * from that controller. World points go through boxOf and interface zones through rectOn, and both
 * end in rectJson, so all the rectangles share one format. Whatever cannot be worked out stays
 * null.
 */
#include "worlds/PlayScreenDump.h"

#include "cameras/CameraController.h"
#include "common/Vocabulary.h"
#include "driving/CarController.h"
#include "driving/PlayerController.h"
#include "game_flow/GameController.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "worlds/PlayHudLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv {

namespace {

using nlohmann::json;

json rectJson(const ScreenRect& r) {
    // Rounds to a tenth of a pixel, in double so that the JSON shows no float tail: 123.456
    // becomes 1234.56, then 1235, then 123.5.
    auto px = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
    return json::array({px(r.min.x), px(r.min.y), px(r.max.x), px(r.max.y)});
}

// The window box round the points; null when one lies behind the camera.
json boxOf(const Camera& camera, glm::vec2 screen, const std::vector<glm::vec3>& points) {
    // The box starts inside out, so the first point sets both corners.
    ScreenRect box{glm::vec2(std::numeric_limits<float>::max()),
                   glm::vec2(-std::numeric_limits<float>::max())};
    for (const glm::vec3& p : points) {
        const glm::vec3 at = camera.worldToScreenPoint(p, screen);
        if (at.z <= 0.0f)
            return json();
        box.min = glm::min(box.min, glm::vec2(at));
        box.max = glm::max(box.max, glm::vec2(at));
    }
    // With no points the box would still be inside out, so null goes out in its place.
    return points.empty() ? json() : rectJson(box);
}

json screenJson(const GameController& game, glm::vec2 screen) {
    json out{{"size", {screen.x, screen.y}}, {"move", game.MoveCount}};
    const CameraController* rig = game.cameraController.get();
    const Camera* camera = rig && rig->CameraView ? rig->CameraView->getComponent<Camera>() : nullptr;
    out["camera_still"] = rig && !rig->CamMove && !rig->CamRotate && !rig->CamFrame;
    const LevelBuilder* builder = game.levelbult();
    const LevelDesc* level = game.gameData && builder && builder->builtLevelIndex() >= 0
                                 ? game.gameData->levelDesc(static_cast<size_t>(builder->builtLevelIndex()))
                                 : nullptr;
    // A negative MoveCount reads as move 0 here, while "move" above reports it as it is.
    const auto move = static_cast<size_t>(std::max(game.MoveCount, 0));
    const int cars = level ? static_cast<int>(level->moves.size()) : 1;
    json hud = json::object();
    for (const HudZone& zone : playHudZones(cars))
        hud[zone.name] = rectJson(zone.rectOn(screen));
    out["hud"] = hud;
    // Both keys are set before the early return, so a reader finds them in each dump of the play
    // world.
    out["target_bay"] = json();
    out["driven_car"] = json();
    if (!camera || !level || move >= level->moves.size())
        return out;
    if (const MarkingDesc* bay = bayHolding(*level, spotOf(level->moves[move]))) {
        const std::array<glm::vec3, 4> corners = cornersOf(*bay);
        out["target_bay"] = boxOf(*camera, screen, {corners.begin(), corners.end()});
    }
    if (const PlayerController* cars = game.playerController.get())
        if (const CarController* car = cars->currentCar()) {
            std::vector<glm::vec3> box;
            // Eight corners of a box 2 wide, 4.4 long and 1.5 high in the car's own frame.
            // Transforming each one makes the rectangle follow the car's turn.
            for (const float x : {-1.0f, 1.0f})
                for (const float z : {-2.2f, 2.2f})
                    for (const float y : {0.0f, 1.5f})
                        box.push_back(car->node().transformPoint({x, y, z}));
            out["driven_car"] = boxOf(*camera, screen, box);
        }
    return out;
}

} // namespace

void addPlayScreenDumpSection(Engine& engine) {
    engine.stateDump().addSection("screen", [&engine] {
        World* w = engine.world();
        if (!w || w->buildIndex() != worldNumber(WorldIndex::Play))
            return json();
        for (Object* o : w->activeObjects())
            if (const GameController* g = o->getComponent<GameController>())
                return screenJson(*g, glm::vec2(engine.input().screenSize()));
        return json();
    });
}

} // namespace tv
