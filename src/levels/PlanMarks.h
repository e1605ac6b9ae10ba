#pragma once
// The marks of a level's top-down picture (`levels render`): flat bands,
// arrow heads, rings and posts laid on the lot in metres, for the routes of
// the player's cars and the marks of each hazard kind.

#include "levels/LevelFile.h"

#include <glm/glm.hpp>

#include <vector>

namespace tv {

class MeshBuilder;

namespace plan_mark {

// Marks lie just over the painted lines.
inline constexpr float kLift = 0.04f;
// The colour of what moving cars drive along.
inline constexpr glm::vec4 kTraffic{1.0f, 0.35f, 0.1f, 1.0f};
// The stripes of barrier arms and barricades.
inline constexpr glm::vec4 kStripeRed{0.95f, 0.15f, 0.2f, 1.0f};
inline constexpr glm::vec4 kStripeWhite{0.97f, 0.97f, 0.97f, 1.0f};

// The placement at `at` turned by `yaw` degrees about y.
glm::mat4 placed(const glm::vec3& at, float yaw);
// A point of the pose's own space, on the lot (LevelFile.h).
using tv::onLot;
// A route sampled every half metre, on the lot; empty for points that make no route.
std::vector<glm::vec3> sampled(const PathDesc& path);
// The yaw (degrees) that faces from `from` towards `to`.
float yawAlong(const glm::vec3& from, const glm::vec3& to);

// A flat band `width` wide through the points; with `dash` metres, every other dash is left out.
void ribbon(MeshBuilder& mesh, const std::vector<glm::vec3>& points, float width, float dash = 0.0f);
// A flat arrow head `size` long with its tip at `tip`, pointing along `yaw`.
void arrowHead(MeshBuilder& mesh, const glm::vec3& tip, float yaw, float size);
// A flat ring round `centre`.
void ring(MeshBuilder& mesh, const glm::vec3& centre, float radius, float width);
// An upright cylinder standing on the ground at `at`.
void post(MeshBuilder& mesh, const glm::vec3& at, float radius, float height);

} // namespace plan_mark
} // namespace tv
