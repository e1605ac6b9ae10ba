#include "worlds/PlayWorldLayout.h"

#include "cameras/CameraController.h"
#include "driving/DriveSound.h"
#include "driving/DrivingTuning.h"
#include "driving/PathController.h"
#include "driving/PathElementController.h"
#include "driving/PathFolower.h"
#include "driving/PlayRig.h"
#include "driving/PlayerCarsLayout.h"
#include "driving/PlayerController.h"
#include "game_flow/GameController.h"
#include "hazards/HazardRigs.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "worlds/PlayHudLayout.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "ui/UiController.h"
#include "worlds/UndergroundLayout.h"
#include "worlds/WorldLayout.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tv {

namespace {

// The rig glides to each move's path node, whose +z runs from the car to its
// spot; the camera rides above and behind it, looking down the lot so that a
// 20 m wide, 34 m long lot fits a portrait screen.
constexpr glm::vec3 kCameraOffset{0.0f, 38.0f, -5.0f};
constexpr glm::vec3 kCameraAim{0.0f, 0.0f, 13.0f};
constexpr float kCameraFieldOfView = 58.0f;

// A flat white chevron pointing along +z, a route marker.
std::shared_ptr<Mesh> markerMesh() {
    MeshBuilder b;
    const glm::mat4 flat = glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, 0.04f, 0.0f}),
                                       glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    const std::vector<glm::vec2> chevron = {{-0.35f, -0.45f}, {0.1f, 0.0f},  {-0.35f, 0.45f},
                                            {-0.12f, 0.45f},  {0.33f, 0.0f}, {-0.12f, -0.45f}};
    b.color(glm::vec4(1.0f)).transform(flat).extrude(chevron, 0.03f);
    return b.buildShared();
}

// The route marker every path's markers are copied from; it lives under an
// inactive holder, so the template itself never shows or runs.
Object* layOutMarkerTemplate(Layout& l) {
    Object* templates = l.node("Templates", nullptr, false);
    Object* marker = l.node("PathElement", templates);
    auto material = Material::make({1.0f, 1.0f, 1.0f, 0.9f}, "RouteMarker");
    material->unlit = true;
    material->transparent = true;
    MeshRenderer* renderer = marker->addComponent<MeshRenderer>(markerMesh(), material);
    marker->addComponent<PathElementController>()->meshRenderer = renderer;
    return marker;
}

// What a parking on an Energy or Gas move plays at the spot, kept under an
// inactive holder like the marker.
void layOutBonusEffects(Layout& l, GameController& game) {
    Object* templates = l.node("BonusTemplates", nullptr, false);
    game.EnergyEffect =
        &hazard_rig::bonusEffect(l.world(), &templates->node(), hazard_rig::BonusKind::Energy);
    game.FuelEffect = &hazard_rig::bonusEffect(l.world(), &templates->node(), hazard_rig::BonusKind::Fuel);
}

struct CameraRig {
    Object* follower = nullptr;
    Object* camera = nullptr;
    Object* sun = nullptr;
};

CameraRig layOutCamera(Layout& l, CameraController& controller, const DrivingTuning& tuning) {
    CameraRig rig;
    rig.follower = l.node("CamFollower");
    rig.camera = l.node("MainCamera", rig.follower);
    rig.camera->node().setLocalPosition(kCameraOffset);
    rig.camera->node().lookAt(kCameraAim);
    Camera* camera = rig.camera->addComponent<Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    // The cars posing for the unlock pictures are not part of the lot.
    camera->cullingMask &= ~(1u << kCarRenderLayer);
    camera->clearColor = {0.56f, 0.74f, 0.9f, 1.0f};
    controller.CamFollower = rig.follower;
    controller.ShakeNode = rig.camera;
    applyDrivingTuning(controller, tuning);

    rig.sun = l.node("Sun");
    rig.sun->node().setEulerAngles({55.0f, -35.0f, 0.0f});
    rig.sun->addComponent<Light>();
    return rig;
}

} // namespace

void layOutPlayWorld(Layout& l, WorldParts& w, MainConfig& config) {
    GameController& game = *w.game;
    const DrivingTuning tuning;

    Object* level = l.node("LevelBuilder");
    LevelBuilder* builder = level->addComponent<LevelBuilder>();
    builder->gameData = &GameData::Shared();
    builder->mainConfig = &config;
    builder->LevelHolder = l.node("LevelHolder");
    game.levelBuilder = builder;
    game.ParkingCarHolder = l.node("ParkingCarHolder");

    CameraController* camera = l.node("CameraController")->addComponent<CameraController>();
    game.cameraController = camera;
    const CameraRig cameraRig = layOutCamera(l, *camera, tuning);
    camera->CameraView = cameraRig.camera;
    camera->InterfaceTop = kHudTop;
    camera->InterfaceBottom = kHudBottom;

    PathController* input = l.node("PathController")->addComponent<PathController>();
    applyDrivingTuning(*input, tuning);
    input->PathElement = layOutMarkerTemplate(l);
    // The bend point is read in the current path's frame.
    Object* moveFrame = l.node("MovePointFrame");
    input->MovePointObject = l.node("MovePointObject", moveFrame);
    game.pathController = input;

    Object* drivingNode = l.node("Driving");
    const PathFolowerRig rig = layOutPathFolowerRig(l.world(), &drivingNode->node(), tuning);
    rig.folower->object().addComponent<DriveSound>()->pathFolower = rig.folower;
    PlayerController* player = l.node("PlayerController")->addComponent<PlayerController>();
    layOutPlayerCars(*player, l.world(), &drivingNode->node(), rig, *input, cameraRig.follower,
                     cameraRig.camera, tuning);

    // The drive chain's links out of the driving parts: the follower reports
    // parking and crashes to the game flow, the path input asks it whether
    // the level is lost and tells the HUD about the drag.
    rig.folower->gameController = &game;
    input->gameController = &game;
    input->uiController = w.ui;
    player->cameraController = camera;
    player->gameController = &game;
    game.playerController = player;

    Object* spot = player->ArrowTranform && player->ArrowTranform->node().childCount() > 0
                       ? &player->ArrowTranform->node().child(0)->object()
                       : nullptr;
    game.FowCamera = layOutFowCamera(l, *cameraRig.camera, *cameraRig.sun, spot);
    layOutBonusEffects(l, game);
}

} // namespace tv
