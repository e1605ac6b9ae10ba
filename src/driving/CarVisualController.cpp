/*
 * Applies a chosen paint to a car's body meshes and shows one of its roof lamps. The two setters
 * share no state, so they can be called in either order.
 */
#include "driving/CarVisualController.h"

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace tv {

namespace {

template <class T> bool validIndex(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

} // namespace

void CarVisualController::SetupSkin(int32_t Index) {
    if (!validIndex(SkinMaterials, Index) || !SkinMaterials[static_cast<size_t>(Index)])
        return;
    const std::shared_ptr<Material>& paint = SkinMaterials[static_cast<size_t>(Index)];
    if (CustomMaterialIndex < 1) {
        for (const Ref<MeshRenderer>& mesh : SkinMeshes)
            if (mesh)
                mesh->setSharedMaterial(paint);
        return;
    }
    if (!validIndex(DefaultMaterials, CustomMaterialIndex))
        return;
    // The paint stays in this component's own slot list, so the other slots go back onto each mesh
    // unchanged.
    DefaultMaterials[static_cast<size_t>(CustomMaterialIndex)] = paint;
    for (const Ref<MeshRenderer>& mesh : SkinMeshes)
        if (mesh)
            mesh->materials = DefaultMaterials;
}

void CarVisualController::SetupLamp(int32_t Index) {
    if (!validIndex(Lamps, Index))
        return;
    // Switching everything off first clears the previous lamp; an empty entry at Index then leaves
    // the roof bare.
    for (const Ref<Object>& lamp : Lamps)
        if (lamp)
            lamp->setActive(false);
    if (Object* lamp = Lamps[static_cast<size_t>(Index)].get())
        lamp->setActive(true);
}

} // namespace tv
