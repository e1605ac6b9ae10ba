#pragma once
// The looks of the hazards, built in code from low-poly parts: every mesh is
// made once per call and shared by the copies of its template. Meshes face
// +z and stand on y = 0 unless said otherwise.

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace tv {

struct Material;

namespace hazard_look {

// A traffic cone about a metre tall on a square base 0.57 m wide.
std::shared_ptr<Mesh> cone();
// The points of the cone's collision hull.
std::vector<glm::vec3> coneHull();
// A red and white road barricade `width` wide and 1 m tall on two feet.
std::shared_ptr<Mesh> barricade(float width);
// A barrier post 1.15 m tall with the arm's hinge box on top.
std::shared_ptr<Mesh> barrierPost();
// A red and white striped arm along +x from its hinge, with a counterweight behind.
std::shared_ptr<Mesh> barrierArm(float length);
// A locomotive and a wagon, their rear ends at z = 0, running towards +z.
std::shared_ptr<Mesh> trainEngine();
std::shared_ptr<Mesh> trainWagon();
inline constexpr float kEngineLength = 6.4f;
inline constexpr float kWagonLength = 7.2f;
inline constexpr float kCouplingGap = 0.6f;
inline constexpr float kTrainWidth = 2.6f;
// Two rails on sleepers along +z from z = 0 for `length` metres.
std::shared_ptr<Mesh> rails(float length);
// A plank deck between and beside the rails, `width` along the track.
std::shared_ptr<Mesh> crossingDeck(float width);
// A crossbuck on a post with a lamp housing; the two red lamps are separate.
std::shared_ptr<Mesh> crossingSign();
std::shared_ptr<Mesh> crossingLamp();
// A flat chevron pointing along +z: a marker of a traffic car's route.
std::shared_ptr<Mesh> trafficMarker();
// A flat amber lamp for a car's corners, and its soft glow.
std::shared_ptr<Mesh> signalLamp();
std::shared_ptr<Mesh> signalGlow();
// The bonus pickups shown at a spot: a lightning bolt and a fuel can, each
// in a ring, centred on the origin.
std::shared_ptr<Mesh> energyPickup();
std::shared_ptr<Mesh> fuelPickup();

// A pedestrian's six painted parts, each modelled about its pivot: the torso
// from the hips up, the head from the neck up, the arms and legs hanging down
// from the shoulders and hips.
enum class BodyPart { Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg };
inline constexpr int kBodyPartCount = 6;
struct Outfit {
    glm::vec4 skin;
    glm::vec4 hair;
    glm::vec4 shirt;
    glm::vec4 trousers;
    glm::vec4 shoes;
};
// The looks pedestrians are dressed in.
const std::vector<Outfit>& outfits();
std::shared_ptr<Mesh> bodyPart(BodyPart part, const Outfit& outfit);

// Materials the hazards share: white (vertex colours as they are) and
// unlit colours for lamps.
std::shared_ptr<Material> plain();
std::shared_ptr<Material> glowing(const glm::vec4& color);

} // namespace hazard_look
} // namespace tv
