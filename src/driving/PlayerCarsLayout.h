#pragma once
// Lays out the player car set in the play screen: the holder of the waiting
// car, the spot marker with its arrow over the parking spot, the links to the
// follower rig and the camera, and the launch values.

#include "driving/DrivingTuning.h"

namespace tv {

class Node;
class Object;
class ObjectStore;
class PathController;
class PlayerController;
struct PathFolowerRig;

struct PlayerCarsParts {
    Object* CarHolder = nullptr;
    Object* ArrowTranform = nullptr;
};

// Creates "CarHolder" and "ArrowTranform" (with its "Spot" child) under
// parent and wires cars to them, to the rig, to input (which turns the same
// waiting car) and to the camera's follow point and camera node (either may
// be null).
PlayerCarsParts layOutPlayerCars(PlayerController& cars, ObjectStore& store, Node* parent,
                                 const PathFolowerRig& rig, PathController& input, Object* cameraFollower,
                                 Object* cameraNode, const DrivingTuning& tuning);

} // namespace tv
