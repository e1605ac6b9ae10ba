/*
 * Builds a small parking scene that shows the fog at work. A main camera draws the scene without
 * the fog layer, and a second camera on a child node draws that layer alone over it. Floor,
 * pillars and parked cars are plain placed meshes; the player's car and the lamps also carry a
 * FowUnit, which clears the fog around them. Arrow keys pan the main camera, and the fog camera
 * moves along as its child.
 */
#include "fog/FowDemo.h"

#include "fog/FowPlaneTemplate.h"
#include "fog/FowUnit.h"
#include "fog/Fow_Script.h"
#include "fog/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Gallery.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tv {

namespace {

// Pans its object over the ground with the arrow keys.
class CameraPan final : public ComponentOf<CameraPan> {
public:
    float speed = 8.0f;
    void update(float dt) override {
        const Input& input = engine().input();
        glm::vec3 move(0.0f);
        if (input.keyHeld(Input::kKeyLeft))
            move.x -= 1.0f;
        if (input.keyHeld(Input::kKeyRight))
            move.x += 1.0f;
        if (input.keyHeld(Input::kKeyDown))
            move.z -= 1.0f;
        if (input.keyHeld(Input::kKeyUp))
            move.z += 1.0f;
        // Opposite keys cancel out. The direction is not normalised: one key gives 8 units per
        // second, two neighbouring ones about 11.3.
        node().translate(move * speed * dt);
    }
    unsigned phases() const override { return kUpdate; }
};

Object* place(World& world, const std::string& name, std::shared_ptr<Mesh> mesh, const glm::vec4& color,
              const glm::vec3& position, float yaw = 0.0f) {
    Object* o = world.createObject(name);
    o->node().setPosition(position);
    o->node().setEulerAngles({0.0f, yaw, 0.0f});
    o->addComponent<MeshRenderer>(std::move(mesh), Material::make(color));
    return o;
}

Object* placeCar(World& world, const std::string& name, const std::shared_ptr<Mesh>& car,
                 const glm::vec4& paint, const glm::vec3& position, float yaw) {
    Object* o = place(world, name, car, paint, position, yaw);
    auto* renderer = o->getComponent<MeshRenderer>();
    // Joins the paint that place has already set, so the car has two materials with the white one
    // second.
    renderer->materials.push_back(Material::make(glm::vec4(1.0f)));
    renderer->castsContactShadow = true;
    return o;
}

} // namespace

void buildFowDemo(World& world) {
    Object* camObject = world.createObject("MainCamera");
    camObject->node().setPosition({0.0f, 20.0f, -14.0f});
    camObject->node().lookAt({0.0f, 0.0f, 3.0f});
    auto* mainCamera = camObject->addComponent<Camera>();
    mainCamera->fieldOfView = 50.0f;
    mainCamera->cullingMask = ~(1u << kFowLayer);
    mainCamera->clearColor = {0.18f, 0.19f, 0.22f, 1.0f};
    camObject->addComponent<CameraPan>();

    // Has to be a child of the camera object: the fog's onStart looks for the main camera on its
    // parent and for its own camera on this object.
    Object* fowObject = world.createObject("FowCamera", &camObject->node());
    auto* fowCamera = fowObject->addComponent<Camera>();
    // Keeps the picture the main camera has drawn and clears just the depth, so the scene cannot
    // hide the fog plane.
    fowCamera->clearMode = ClearMode::DepthOnly;
    fowCamera->cullingMask = 1u << kFowLayer;
    auto* fog = fowObject->addComponent<Fow_Script>();
    fog->fowPlaneTemplate = buildFowPlaneTemplate(kFowLayer, 128);
    // Centred ahead of the camera, over everything it sees.
    fog->planeOffset = {0.0f, 0.5f, 24.0f};
    fog->fowPlaneScale = {60.0f, 60.0f, 1.0f};
    fog->updateFrequency = 0.1f;

    Object* sun = world.createObject("Sun");
    sun->node().setEulerAngles({60.0f, -30.0f, 0.0f});
    sun->addComponent<Light>();

    // Concrete floor with bay lines, pillars and parked cars.
    MeshBuilder floor;
    floor.color(glm::vec4(0.5f, 0.52f, 0.56f, 1.0f)).plane({60.0f, 80.0f});
    floor.color(glm::vec4(0.95f, 0.95f, 0.9f, 1.0f));
    for (int row = 0; row < 2; ++row)
        for (int i = -4; i <= 4; ++i)
            floor
                .transform(glm::translate(glm::mat4(1.0f),
                                          {static_cast<float>(i) * 2.8f, 0.005f, row == 0 ? 8.0f : 20.0f}))
                .box({0.12f, 0.01f, 5.0f});
    place(world, "Floor", floor.buildShared(), glm::vec4(1.0f), {0.0f, 0.0f, 6.0f});

    const auto pillar =
        MeshBuilder().color(glm::vec4(0.75f, 0.74f, 0.7f, 1.0f)).box({0.8f, 3.0f, 0.8f}, 0.06f);
    const auto pillarMesh = pillar.buildShared();
    for (float x : {-12.6f, 12.6f})
        for (float z : {0.0f, 8.0f, 16.0f, 24.0f})
            place(world, "Pillar", pillarMesh, glm::vec4(1.0f), {x, 1.5f, z});

    const auto car = buildCarMesh();
    const glm::vec4 paints[] = {{0.95f, 0.3f, 0.3f, 1},   {1.0f, 0.8f, 0.2f, 1},    {0.4f, 0.8f, 0.45f, 1},
                                {0.95f, 0.55f, 0.85f, 1}, {0.96f, 0.96f, 0.96f, 1}, {0.6f, 0.4f, 0.9f, 1}};
    for (int i = 0; i < 6; ++i) {
        // Centres the six cars on x = 0: i = 0 gives -7 and i = 5 gives 7. Odd cars stand in the
        // row at z = 8, even ones at z = 20.
        const float x = (static_cast<float>(i) - 2.5f) * 2.8f;
        placeCar(world, "ParkedCar", car, paints[i], {x, 0.0f, i % 2 ? 8.0f : 20.0f}, 180.0f);
    }

    Object* player = placeCar(world, "Player", car, {0.25f, 0.6f, 0.95f, 1.0f}, {0.0f, 0.0f, 2.0f}, 0.0f);
    player->addComponent<Player>();
    player->addComponent<FowUnit>()->radius = 5.0f;

    const auto lampMesh =
        MeshBuilder().color(glm::vec4(1.0f, 0.93f, 0.6f, 1.0f)).box({0.6f, 0.2f, 1.6f}).buildShared();
    const glm::vec3 lamps[] = {{-5.0f, 2.8f, 13.0f}, {6.0f, 2.8f, 22.0f}};
    for (const glm::vec3& at : lamps) {
        Object* lamp = place(world, "Lamp", lampMesh, glm::vec4(1.0f), at);
        auto* unit = lamp->addComponent<FowUnit>();
        unit->radius = 4.0f;
        // FowBase turns this into a core of 50 * 0.1 = 5, so alpha is (d * d - 5) / 16: it reaches
        // 0 at about 2.2 units from the lamp and full fog at about 4.6, measured from the unit's
        // reference point.
        unit->edgeSharpness = 0.1f;
    }
}

} // namespace tv
