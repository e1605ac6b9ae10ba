/*
 * Links a mesh and its materials to the render scene: enabling adds this component to the scene's
 * renderer list, disabling takes it out.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Object.h"
#include "platform/render/RenderScene.h"

namespace tv {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
    if (material)
        materials.push_back(std::move(material));
}

// Slots past the end reuse the last material: with two materials, slot 5 gives index 1. Returns
// null when there are none, since size() - 1 would wrap around.
const Material* MeshRenderer::materialForSlot(int slot) const {
    if (materials.empty())
        return nullptr;
    const size_t i = std::min(static_cast<size_t>(slot), materials.size() - 1);
    return materials[i].get();
}

int MeshRenderer::layer() const {
    return object().layer();
}

void MeshRenderer::onEnable() {
    if (World* w = world())
        RenderScene::add(w->system<RenderScene>().meshRenderers, this);
}

void MeshRenderer::onDisable() {
    if (World* w = world())
        if (auto* scene = w->findSystem<RenderScene>())
            RenderScene::remove(scene->meshRenderers, this);
}

} // namespace tv
