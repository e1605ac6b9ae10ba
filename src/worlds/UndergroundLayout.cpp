#include "worlds/UndergroundLayout.h"

#include "fog/FowPlaneTemplate.h"
#include "fog/FowUnit.h"
#include "fog/Fow_Script.h"
#include "levels/GameData.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectStore.h"
#include "platform/render/Camera.h"
#include "worlds/WorldLayout.h"

namespace tv {

namespace {

// The play camera sees at most about 55 m ahead and 20 m to either side;
// a plane of 130 m centred under it covers that whichever way it faces.
constexpr float kFogPlaneSize = 130.0f;
constexpr int kFogCells = 128;
// Just over the floor, so a hole opens where its unit stands on screen.
constexpr float kFogHeight = 0.5f;
constexpr float kFogUpdate = 0.1f;
constexpr glm::vec4 kFogColor{0.01f, 0.012f, 0.02f, 0.97f};
// A car lights the bays and lanes around it; the spot shows where to go.
constexpr float kCarRadius = 9.0f;
constexpr float kCarEdge = 0.3f;
constexpr float kSpotRadius = 5.5f;
constexpr float kSpotEdge = 0.15f;

} // namespace

void UndergroundLights::onEnable() {
    if (sun)
        sun->setActive(false);
    if (mainCamera && !dimmed_) {
        daylightClearColor_ = mainCamera->clearColor;
        mainCamera->clearColor = basementClearColor;
        dimmed_ = true;
    }
}

void UndergroundLights::onDisable() {
    if (sun)
        sun->setActive(true);
    if (mainCamera && dimmed_)
        mainCamera->clearColor = daylightClearColor_;
    dimmed_ = false;
}

Object* layOutFowCamera(Layout& l, Object& mainCamera, Object& sun, Object* spotMarker) {
    Camera* main = mainCamera.getComponent<Camera>();
    if (main)
        main->cullingMask &= ~(1u << kFowLayer);
    Object* fow = l.node("FowCamera", &mainCamera, false);
    Camera* camera = fow->addComponent<Camera>();
    camera->clearMode = ClearMode::DepthOnly;
    camera->cullingMask = 1u << kFowLayer;
    Fow_Script* fog = fow->addComponent<Fow_Script>();
    fog->fowPlaneTemplate = buildFowPlaneTemplate(kFowLayer, kFogCells);
    fog->fowPlaneScale = {kFogPlaneSize, kFogPlaneSize, 1.0f};
    fog->planeOffset = {0.0f, kFogHeight, 0.0f};
    fog->color_fog = kFogColor;
    fog->updateFrequency = kFogUpdate;

    // Strip lights overhead: a cool, dim light from above and a dark fill.
    Object* basement = l.node("BasementLight", fow);
    basement->node().setEulerAngles({80.0f, 20.0f, 0.0f});
    Light* light = basement->addComponent<Light>();
    light->color = {0.86f, 0.92f, 1.0f};
    light->intensity = 0.42f;
    light->ambientSky = {0.3f, 0.32f, 0.38f};
    light->ambientGround = {0.16f, 0.16f, 0.18f};
    UndergroundLights* lights = fow->addComponent<UndergroundLights>();
    lights->sun = &sun;
    lights->mainCamera = main;

    if (spotMarker) {
        FowUnit* unit = spotMarker->addComponent<FowUnit>();
        unit->radius = kSpotRadius;
        unit->edgeSharpness = kSpotEdge;
    }
    return fow;
}

void addCarFowUnits(GameData& data) {
    for (const std::shared_ptr<Prefab>& car : data.Cars) {
        if (!car || car->root().getComponent<FowUnit>())
            continue;
        FowUnit* unit = car->root().addComponent<FowUnit>();
        unit->radius = kCarRadius;
        unit->edgeSharpness = kCarEdge;
    }
}

} // namespace tv
