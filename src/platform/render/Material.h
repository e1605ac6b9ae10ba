#pragma once
// A surface look shared by reference: many renderers hold the same
// std::shared_ptr<Material>, so changing its colour repaints all of them.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace tv {

struct Material {
    std::string name;
    // Multiplies the vertex colours; alpha matters for transparent materials.
    glm::vec4 color{1.0f};
    // Blended after the opaque pass, back to front, without depth writes.
    bool transparent = false;
    // Skips lighting: the colour is shown as is (fog plane, markers).
    bool unlit = false;
    // Draws both sides (flat planes seen from below).
    bool doubleSided = false;
    // The name under which the material takes its colour: "_Color" for
    // surfaces, "_TintColor" for tinted overlays such as the fog plane.
    std::string colorProperty = "_Color";

    // Sets the colour when the material has that property, as a named
    // colour setter does; false, and nothing changes, otherwise.
    bool setColor(std::string_view property, const glm::vec4& value) {
        if (property != colorProperty)
            return false;
        color = value;
        return true;
    }

    static std::shared_ptr<Material> make(const glm::vec4& color, std::string name = {}) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->name = std::move(name);
        return m;
    }
};

} // namespace tv
