/*
 * Creates the scene nodes for the waiting car and the spot marker, then connects the car set, the
 * path input and the follower to each other. The links run both ways: the car set knows the input
 * and the follower, and both know the car set. The marker's arrow mesh is built in code from one
 * extruded outline and a ring of boxes.
 */
#include "driving/PlayerCarsLayout.h"

#include "driving/LookAtToTranform.h"
#include "driving/PathController.h"
#include "driving/PathFolower.h"
#include "driving/PlayRig.h"
#include "driving/PlayerController.h"
#include "platform/core/ObjectStore.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tv {

namespace {

// A flat chevron pointing along +z over a thin ring, lying on the ground.
std::shared_ptr<Mesh> spotArrowMesh() {
    MeshBuilder b;
    // The product applies right to left: the outline is turned about z first and lifted 0.03
    // afterwards, so the lift stays along the up axis.
    const glm::mat4 flat = glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.03f, 0.0f}),
                                       glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    const std::vector<glm::vec2> chevron = {{-0.9f, -0.8f}, {0.3f, 0.0f}, {-0.9f, 0.8f},
                                            {-0.5f, 0.8f},  {0.7f, 0.0f}, {-0.5f, -0.8f}};
    b.color(glm::vec4(1.0f)).transform(flat).extrude(chevron, 0.04f);
    const int segments = 24;
    for (int i = 0; i < segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
        const glm::mat4 m = glm::rotate(glm::mat4(1.0f), a, glm::vec3(0.0f, 1.0f, 0.0f));
        // A box is pushed out 1.6 along z and then turned by its angle, 15 degrees per step. The
        // ring is 2 * pi * 1.6 = 10.05 long, or 0.419 per segment, so a width of 0.42 just closes
        // it.
        b.transform(glm::translate(m, {0.0f, 0.02f, 1.6f})).box({0.42f, 0.03f, 0.12f});
    }
    return b.buildShared();
}

} // namespace

PlayerCarsParts layOutPlayerCars(PlayerController& cars, ObjectStore& store, Node* parent,
                                 const PathFolowerRig& rig, PathController& input, Object* cameraFollower,
                                 Object* cameraNode, const DrivingTuning& tuning) {
    PlayerCarsParts parts;
    parts.CarHolder = store.createObject("CarHolder", parent);
    parts.ArrowTranform = store.createObject("ArrowTranform", parent);
    // Has to be the marker's first child: PlayerController moves and reads child 0 as the parking
    // spot.
    Object* spot = store.createObject("Spot", &parts.ArrowTranform->node());
    auto marker = Material::make({1.0f, 0.9f, 0.25f, 0.85f}, "SpotMarker");
    marker->transparent = true;
    marker->unlit = true;
    spot->addComponent<MeshRenderer>(spotArrowMesh(), marker);
    // Hidden until SetCarIE shows it for a move.
    parts.ArrowTranform->setActive(false);

    cars.CarHolder = parts.CarHolder;
    cars.ArrowTranform = parts.ArrowTranform;
    cars.CameraFollower = cameraFollower;
    cars.CameraNode = cameraNode;
    if (rig.folower)
        cars.Player = &rig.folower->object();
    if (rig.lookAt)
        cars.DriftLookAtNode = &rig.lookAt->object();
    cars.StartPlayerSpeed = tuning.StartPlayerSpeed;
    cars.PlayerBreakCoef = tuning.PlayerBreakCoef;
    cars.MinPlayerSpeed = tuning.MinPlayerSpeed;
    cars.MinEffectTime = tuning.MinEffectTime;
    cars.MaxEffectTime = tuning.MaxEffectTime;
    cars.CarBodySpeed = tuning.CarBodySpeed;
    input.CarHolder = parts.CarHolder;
    // Read back from cars, so this has to come after the lookAt link above; both then hold the
    // same node.
    input.DriftLookAtNode = cars.DriftLookAtNode;
    // The car set and the path input turn the same waiting car; a release
    // launches it, and the follower asks it for the move's parking type.
    cars.pathController = &input;
    input.playerController = &cars;
    if (rig.folower) {
        cars.PlayerPathFolower = rig.folower;
        rig.folower->playerController = &cars;
    }
    return parts;
}

} // namespace tv
