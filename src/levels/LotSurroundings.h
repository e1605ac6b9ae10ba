#pragma once
// What stands around the lot, for the eye only: daylight lots get a ground,
// pavements with kerbs, a street, lamp posts, trees and buildings; basement
// lots a concrete floor, pillars and ceiling light strips. Everything is one
// mesh per level (two submeshes: lit, and the unlit lamps), made the first
// time it is drawn, with no colliders. The level's name picks the variation,
// so a level always looks the same.

#include "levels/LevelFile.h"

#include <cstdint>
#include <memory>

namespace tv {

class Mesh;
class Object;

// The surroundings' mesh of a level; submesh 0 is lit, submesh 1 glows.
std::shared_ptr<Mesh> buildSurroundingsMesh(const LevelDesc& level);

// Puts the surroundings on an object of the level's template.
void attachSurroundings(Object& object, const LevelDesc& level);

} // namespace tv
