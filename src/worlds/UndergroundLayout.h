#pragma once
// Underground levels in the play world: the fog camera under the main camera,
// whose fog of war is cleared around the player's cars and the spot they aim
// for, and the basement light that replaces the sun while it is on. The game
// flow switches the fog camera object on for underground levels only.

#include "platform/core/Component.h"

#include <glm/vec4.hpp>

namespace tv {

class Camera;
class GameData;
class Layout;

// On the fog camera object: while it is active the sun is off and the view
// beyond the lot is dark; its own light is the basement's.
class UndergroundLights final : public ComponentOf<UndergroundLights> {
public:
    Ref<Object> sun;
    Ref<Camera> mainCamera;
    glm::vec4 basementClearColor{0.02f, 0.02f, 0.03f, 1.0f};

    void onEnable() override;
    void onDisable() override;
    unsigned phases() const override { return 0; }

private:
    glm::vec4 daylightClearColor_{0.0f};
    bool dimmed_ = false;
};

// The fog camera object, inactive, under the main camera; the main camera
// stops drawing the fog's layer. spotMarker (the marker of the move's spot)
// clears the fog around the spot while it shows.
Object* layOutFowCamera(Layout& l, Object& mainCamera, Object& sun, Object* spotMarker);

// Every player car clears the fog around itself: the car templates carry a unit.
void addCarFowUnits(GameData& data);

} // namespace tv
