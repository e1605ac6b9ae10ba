#pragma once
// Draws a mesh at its object's placement, one material per submesh slot.
// The layer comes from the object; cameras pick layers by culling mask.

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

namespace tv {

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    // materials[i] paints submesh i; a missing entry reuses the last one.
    std::vector<std::shared_ptr<Material>> materials;
    bool visible = true;
    // Draws a soft dark blob on the ground under the mesh (vehicles).
    bool castsContactShadow = false;

    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void setSharedMaterial(std::shared_ptr<Material> m) { materials = {std::move(m)}; }
    const Material* materialForSlot(int slot) const;

    int layer() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    unsigned phases() const override { return 0; }
};

} // namespace tv
