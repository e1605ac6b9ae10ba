#pragma once
// The game's icon: a red car below a parking bay, its bent route drawn in
// dashes between them. One list of shapes gives both the SVG and the pixels,
// so the installed icons and the window's icon are the same picture.

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// size x size pixels, RGBA, rows top to bottom, antialiased edges.
std::vector<uint8_t> drawAppIcon(int size);

// The same picture as an SVG document, 512 units square.
std::string appIconSvg();

} // namespace tv
