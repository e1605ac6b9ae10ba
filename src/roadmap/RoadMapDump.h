#pragma once
// The road map's section of the state dump.

namespace tv {

class Engine;

// "road_map", in the road-map world only: the scroller's rig, target and
// switches, the car on the road, the chosen level, whether the level card is
// up, and every level point's look, stars and holder height.
void addRoadMapDumpSection(Engine& engine);

} // namespace tv
