#pragma once
// The hazards laid out as objects: each builder makes one hazard with its
// looks, colliders, bodies and components under a parent, in a template or in
// a world, and wires its parts together. The level builder places them; the
// benchmark and tests use them the same way.

#include "platform/core/ObjectStore.h"

#include <glm/glm.hpp>

namespace tv {

class BonusPickup;
class CarCircleDrifter;
class CharacterMoover;
class KonusController;
class StaticCarController;
class TrafficBarierScript;
class TrainController;

namespace hazard_rig {

// An obstacle car: a body and its controller on the car's object. The car's
// looks, colliders and wheels are fitted when the level is dressed.
StaticCarController& obstacleCar(Object& car, bool startSignal);
// Amber lamps on the four corners of a car's roof line, hidden, for its
// controller to blink; `top` is the height of the car's bonnet and boot.
void signalLamps(ObjectStore& store, StaticCarController& car, glm::vec2 footprint, float top);

// A barrier post at the pose with its arm along the post's +x, swinging up
// and pausing for `timer` seconds at the top of each swing.
TrafficBarierScript& barrier(ObjectStore& store, Node& parent, const glm::vec3& position, float yaw,
                             float length, float timer);

// A train on its track: the track runs from the pose along its +z for
// `length` metres; the train (an engine pulling `wagons` wagons) starts over
// at the start once its tail has passed the end. Between `deckFrom` and
// `deckTo` (metres along the track) the track is a level crossing.
TrainController& train(ObjectStore& store, Node& parent, const glm::vec3& position, float yaw, float length,
                       float speed, int wagons, float deckFrom, float deckTo);
// Length of a train from the tail of its last wagon to the front of its engine.
float trainLength(int wagons);

// A cone standing at the position.
KonusController& cone(ObjectStore& store, Node& parent, const glm::vec3& position);
// A road barricade `width` wide, tagged "Barrier": light, it topples when hit.
Object& barricade(ObjectStore& store, Node& parent, const glm::vec3& position, float yaw, float width);

// A pedestrian walking from `from` to `to` at `speed` metres per physics step,
// with its ragdoll, walk animation, looks and emoji bubble.
CharacterMoover& pedestrian(ObjectStore& store, Node& parent, const glm::vec3& from, const glm::vec3& to,
                            float speed);

// The rig of a car that circles round `centre`: a pivot with the follower
// and the look-at point. The car itself is placed with carPose and linked by
// the caller (CarRb and the car's controller).
CarCircleDrifter& circleRig(ObjectStore& store, Node& parent, const glm::vec3& centre, float yaw,
                            float radius, float speed, float rotateSpeed);
// Where the circling car starts: the follower's world pose after layout.
void carPose(const CarCircleDrifter& rig, glm::vec3& position, glm::quat& rotation);

enum class BonusKind { Energy, Fuel };
// The bonus waiting at a spot: a spinning pickup that the move's car collects.
BonusPickup& bonusPickup(ObjectStore& store, Node& parent, BonusKind kind, const glm::vec3& spot);
// The effect played where a car parks on a bonus move: the pickup hops up,
// bursts into sparks and shrinks away.
Object& bonusEffect(ObjectStore& store, Node* parent, BonusKind kind);

} // namespace hazard_rig
} // namespace tv
