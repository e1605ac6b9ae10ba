#pragma once
// The visual test scene (tarvello --gallery): every mesh primitive, cars
// with contact shadows, smoke, a skid trail, a fog plane drawn by a second
// camera and a car picture rendered into a texture; and an interface list
// with every icon, rounded rects, text sizes and colours, and fills.

#include "platform/core/World.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace tv {

// A low-poly car, about 4.2 long and 1.9 wide, wheels on y = 0, facing +z.
// Slot 0 is the paint (white vertices, coloured by its material), slot 1 the
// glass, tyres and lamps (coloured vertices, for a white material).
std::shared_ptr<Mesh> buildCarMesh();

// Fills world with the gallery scene. The car picture needs a current GL
// context; without one the scene is built without it.
void buildGallery(World& world);

// The gallery's interface for a screen of the given pixel size; world
// supplies the car picture's texture when there is one.
void fillGalleryOverlay(DrawList2D& list, glm::vec2 screenSize, const World* world);

} // namespace tv
