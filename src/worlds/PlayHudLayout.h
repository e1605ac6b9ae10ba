#pragma once
// The play world's heads-up display: level header, the per-car check list,
// the feedback banners, the drag hint and the move-undo control.

#include "platform/ui/ScreenRect.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace tv {

class Layout;
class Object;
struct WorldParts;

// Lays the HUD out under the world's canvas and wires it to the controller;
// returns the HUD's root, shown in play.
Object& layOutPlayHud(Layout& l, WorldParts& w);

// Where a part of the play interface stands over the lot, like a stretched
// UiRect: anchors are fractions of the window, offsets reference pixels of
// the 1080 x 1920 layout (x right, y down) from the anchors.
struct HudZone {
    std::string name;
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{0.0f};
    glm::vec2 offsetMin{0.0f};
    glm::vec2 offsetMax{0.0f};

    ScreenRect rectOn(glm::vec2 screen) const;
};

// Every part of the play interface that can stand over the lot during a
// move of a level with `cars` cars: the top bar, the leave control, the
// level label, the move discs, the banners and the undo control.
std::vector<HudZone> playHudZones(int cars);

// Reference pixels the interface takes at the top and the bottom of the window.
inline constexpr float kHudTop = 612.0f;
inline constexpr float kHudBottom = 390.0f;

} // namespace tv
