#pragma once
// The built-in vector icons, rasterised once as distance fields into an RGB
// atlas: red is the silhouette, green marks darker detail (a coin's rim, a
// lock's keyhole), blue a light highlight. The 2D pass tints the three with
// the item's colour, so one icon serves every colour of the interface.

#include "platform/render/DrawList2D.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tv {

class IconAtlas {
public:
    static constexpr int kCell = 128;   // pixels per icon
    static constexpr int kColumns = 4;  // icons per atlas row
    static constexpr float kRange = 10; // distance in pixels from edge to 0 or 1

    IconAtlas();
    const std::vector<uint8_t>& pixels() const { return pixels_; } // RGB, rows top first
    // Once the GL holds the pixels only the layout is needed.
    void releasePixels() { pixels_ = {}; }
    glm::ivec2 size() const { return size_; }
    // Atlas rectangle of an icon (uv, top-left origin).
    glm::vec4 uvRect(Icon icon) const;

    // Signed distances of the icon's silhouette, detail and highlight at p,
    // in icon units ([-1, 1] box, y up); negative inside.
    static glm::vec3 distance(Icon icon, glm::vec2 p);

private:
    std::vector<uint8_t> pixels_;
    glm::ivec2 size_{0};
};

} // namespace tv
