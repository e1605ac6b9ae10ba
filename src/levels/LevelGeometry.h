#pragma once
// The look and the static collision shape of the lot's parts, made in one
// place so that every level gets the same colours and colliders.

#include "levels/LevelFile.h"

namespace tv {

class Object;

void attachGroundGeometry(Object& ground, const LevelDesc& level);
void attachMarkingGeometry(Object& marking, const MarkingDesc& desc);
void attachObstacleGeometry(Object& obstacle, const ObstacleDesc& desc);

} // namespace tv
