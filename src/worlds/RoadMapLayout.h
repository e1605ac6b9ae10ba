#pragma once
// World 1, the road map: the camera rig and its scroller, the player's car
// on the road, the road-map panel with the star total, the main menu over
// the map and the level card. The road, its countryside and its level
// points are laid out by RoadMapBuilder when the map is set up, once the
// profile says how far the player has come.

#include "common/RoadMapLinks.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tv {

class BezierPath;
class BezierPathComponent;
class Layout;
class MapMoover;
class Object;
class Prefab;
class UiController;
struct WorldParts;

class RoadMapBuilder final : public ComponentOf<RoadMapBuilder, RoadMapPointsLink> {
public:
    // Path distance before the first point and between neighbours; the car
    // is tuned to drive exactly one spacing.
    static constexpr float kFirstPoint = 12.0f;
    static constexpr float kPointSpacing = 16.0f;

    Ref<BezierPathComponent> roadMapPath;
    // Its scroll limit and the ground the road-map car stands on follow the road's length.
    Ref<MapMoover> mapMoover;
    Ref<Object> Ground;
    Ref<Object> PointsParent;
    Ref<Object> SceneryParent;
    std::shared_ptr<Prefab> pointTemplate;
    // Referred to by every point's offer template.
    std::shared_ptr<Prefab> offerTemplate;

    // Shapes the road for the points, lays out its countryside and the
    // points "LevelPoint_<level>" along it.
    std::vector<LevelPointLink*> LayOutLevelPoints(int32_t count) override;

    unsigned phases() const override { return 0; }
};

// The winding road that holds that many points, as long as they need.
std::optional<BezierPath> roadFor(int32_t pointCount);

void layOutRoadMap(Layout& l, WorldParts& w);

// The star total's pill: a star and the three labels for one-, two- and
// three-digit counts.
void layOutGlobalStars(Layout& l, UiController& ui, Object* parent, glm::vec2 anchor, glm::vec2 position);

} // namespace tv
