/*
 * Builds the node tree that the path follower works with and copies tuning values into the driving
 * components. The rig function creates the nodes from the root down, adds the look-at and follower
 * components, links both to the shared aim point and hands back pointers to all three. The two
 * overloads below write plain values into an existing path input or camera.
 */
#include "driving/PlayRig.h"

#include "cameras/CameraController.h"
#include "driving/LookAtToTranform.h"
#include "driving/PathController.h"
#include "driving/PathFolower.h"
#include "platform/core/ObjectStore.h"

namespace tv {

PathFolowerRig layOutPathFolowerRig(ObjectStore& store, Node* parent, const DrivingTuning& tuning) {
    PathFolowerRig rig;
    Object* folowerNode = store.createObject("PathFolower", parent);
    Object* pivot = store.createObject("DriftPivot", &folowerNode->node());
    // With this roll, a local y of 1 on the aim point lands at x = -1 of the follower.
    pivot->node().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    rig.DriftRotator = store.createObject("DriftRotator", &pivot->node());
    rig.DriftRotator->node().setLocalPosition(tuning.DriftRotatorStartPos);
    Object* lookAtNode = store.createObject("DriftLookAtNode", &folowerNode->node());
    rig.lookAt = lookAtNode->addComponent<LookAtToTranform>();
    rig.lookAt->LookAtTranform = rig.DriftRotator;

    PathFolower& folower = *folowerNode->addComponent<PathFolower>();
    folower.DriftRotator = rig.DriftRotator;
    folower.lookAtToTranform = rig.lookAt;
    // The same value the node was placed with above, so the follower's rest position matches where
    // the aim point begins.
    folower.DriftRotatorStartPos = tuning.DriftRotatorStartPos;
    folower.DriftSpeedPlus = tuning.DriftSpeedPlus;
    folower.DriftSpeedMinus = tuning.DriftSpeedMinus;
    folower.DriftOverDistance = tuning.DriftOverDistance;
    rig.folower = &folower;
    return rig;
}

void applyDrivingTuning(PathController& path, const DrivingTuning& tuning) {
    path.SensivityX = tuning.SensivityX;
    path.ElementsCount = tuning.ElementsCount;
    path.ElementSpeed = tuning.ElementSpeed;
}

void applyDrivingTuning(CameraController& camera, const DrivingTuning& tuning) {
    camera.Speed = tuning.CameraSpeed;
    camera.RotateSpeed = tuning.CameraRotateSpeed;
    camera.MinDistance = tuning.CameraMinDistance;
}

} // namespace tv
