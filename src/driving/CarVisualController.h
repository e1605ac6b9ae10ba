#pragma once
// A car's looks: the paint on its body meshes and the roof lamp it carries.
// Sits on the car's bare body, so menus can show the body on its own.

#include "platform/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class MeshRenderer;
struct Material;

class CarVisualController final : public ComponentOf<CarVisualController> {
public:
    // The painted meshes.
    std::vector<Ref<MeshRenderer>> SkinMeshes;
    // One paint per colour index, shared by every car that wears it.
    std::vector<std::shared_ptr<Material>> SkinMaterials;
    // One object per lamp index; index 0 is usually an empty roof.
    std::vector<Ref<Object>> Lamps;
    // The material slots of a multi-material body.
    std::vector<std::shared_ptr<Material>> DefaultMaterials;
    // The slot that takes the paint; below 1 the whole mesh wears it.
    int32_t CustomMaterialIndex = 0;
    int32_t DefaultColorIndex = 0;

    int32_t defaultColorIndex() const { return DefaultColorIndex; }

    // Unknown colour or lamp indexes leave the car as it is.
    void SetupSkin(int32_t Index);
    void SetupLamp(int32_t Index);

    unsigned phases() const override { return 0; }
};

} // namespace tv
