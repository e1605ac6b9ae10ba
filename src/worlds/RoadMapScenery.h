#pragma once
// The road map's countryside, made in code: meadows, the road with its kerbs
// and markings, rivers with bridges, ponds, trees, houses and fields around
// it, and the meshes of the level points and the offer. The scenery follows
// the road, so it is laid out with it.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class BezierPathComponent;
class Mesh;
class Object;
class World;

// A place on the road: its centre, the level direction to its right, and
// the distance along the road it was taken at.
struct RoadSample {
    glm::vec3 point{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    float distance = 0.0f;
};

// Samples the whole road every step units.
std::vector<RoadSample> sampleRoad(const BezierPathComponent& path, float step);

// Lays the ground, the road and the countryside around it under parent,
// merged into a few meshes per stretch of the map. The same road gives the
// same scenery.
void layOutScenery(World& world, Object& parent, const std::vector<RoadSample>& road);

// The level point's parts: the plinth, the unlocked and locked tops (the
// unlocked one with its three empty star slots), the highlight ring and a
// star; and the offer's coin chest.
namespace point_meshes {
std::shared_ptr<Mesh> plinth();
std::shared_ptr<Mesh> unlockedTop();
std::shared_ptr<Mesh> lockedTop();
std::shared_ptr<Mesh> ring();
std::shared_ptr<Mesh> star();
std::shared_ptr<Mesh> offerChest();
// The pin that floats over the point of the level to play next.
std::shared_ptr<Mesh> currentPin();
// The chequered gate where the road ends, across it at the origin.
std::shared_ptr<Mesh> finishGate();
// Where the three stars stand on a point, in its holder's space.
glm::vec3 starPlace(int star);
} // namespace point_meshes

} // namespace tv
