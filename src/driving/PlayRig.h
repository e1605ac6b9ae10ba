#pragma once
// Lays out the play screen's driving parts with the values of DrivingTuning.

#include "driving/DrivingTuning.h"

namespace tv {

class CameraController;
class LookAtToTranform;
class Node;
class Object;
class ObjectStore;
class PathController;
class PathFolower;

struct PathFolowerRig {
    PathFolower* folower = nullptr;
    Object* DriftRotator = nullptr;
    LookAtToTranform* lookAt = nullptr;
};

// The follower rig under parent: the follower node "PathFolower"; under it a
// pivot rolled 90 degrees about its forward axis, so that the aim point's
// local y is the follower's sideways axis (+y to the left) and its local z
// the forward one; the aim point "DriftRotator" on the pivot at rest; and the
// look-at node "DriftLookAtNode" at the follower's origin, aiming at it.
PathFolowerRig layOutPathFolowerRig(ObjectStore& store, Node* parent, const DrivingTuning& tuning);

void applyDrivingTuning(PathController& path, const DrivingTuning& tuning);
void applyDrivingTuning(CameraController& camera, const DrivingTuning& tuning);

} // namespace tv
