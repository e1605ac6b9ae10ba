#include "fog/FowPlaneTemplate.h"

#include "platform/core/ObjectStore.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace tv {

std::shared_ptr<Prefab> buildFowPlaneTemplate(int layer, int cells) {
    cells = std::max(cells, 1);
    // The builder's plane lies in XZ; a quarter turn about x stands it in XY.
    MeshBuilder builder;
    builder.transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)))
        .plane({1.0f, 1.0f}, {cells, cells});
    auto material = Material::make(glm::vec4(1.0f), "Fog");
    material->colorProperty = "_TintColor";
    material->transparent = material->unlit = material->doubleSided = true;

    auto prefab = std::make_shared<Prefab>("FogPlane");
    prefab->root().setLayer(layer);
    prefab->root().addComponent<MeshRenderer>(builder.buildShared(), std::move(material));
    return prefab;
}

} // namespace tv
