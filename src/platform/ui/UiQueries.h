#pragma once
// Questions the headless runner and the state dump ask of a world's
// interface, answered from layout alone (no renderer needed). Shown objects
// are those UiTree.h lists; with no projection, world-anchored ones are not
// shown. Where names repeat, the first shown in drawing order answers.

#include "platform/ui/ScreenRect.h"
#include "platform/ui/UiTree.h"

#include <map>
#include <optional>
#include <string>

namespace tv {

class World;

// Window-pixel bounds of the shown object with that name, at the engine's
// current window size (a script taps its centre).
std::optional<ScreenRect> visibleWidgetRect(World& world, const std::string& name,
                                            const WorldProjection& projection = {});

// Window-pixel bounds of the first active world object with that name that
// has an enabled collider whose centre projects onto the window: the box
// round the projected collider, centred on its centre, so a tap at the
// centre sends its ray through the collider. Empty without a projection.
// (A script taps a road-map point by its name this way.)
std::optional<ScreenRect> visibleWorldObjectRect(World& world, const std::string& name,
                                                 const WorldProjection& projection);

// Object name -> text, as set, of every shown label.
std::map<std::string, std::string> visibleLabelTexts(World& world, const WorldProjection& projection = {});

} // namespace tv
