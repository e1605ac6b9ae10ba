#pragma once
// What a car's looks show: the colour index of the paint it wears and the
// lamp index of its shown lamp (-1 for none of them).

#include "driving/CarVisualController.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <utility>

namespace tv::test {

inline std::pair<int, int> carLooks(const CarVisualController& v) {
    std::shared_ptr<Material> paint;
    if (v.CustomMaterialIndex < 1)
        paint = v.SkinMeshes.empty() ? nullptr : v.SkinMeshes.front()->sharedMaterial();
    else if (static_cast<size_t>(v.CustomMaterialIndex) < v.DefaultMaterials.size())
        paint = v.DefaultMaterials[static_cast<size_t>(v.CustomMaterialIndex)];
    const auto at = std::find(v.SkinMaterials.begin(), v.SkinMaterials.end(), paint);
    int lamp = -1;
    for (size_t i = 0; i < v.Lamps.size(); ++i)
        if (v.Lamps[i] && v.Lamps[i]->activeSelf())
            lamp = static_cast<int>(i);
    return {at == v.SkinMaterials.end() || !paint ? -1 : static_cast<int>(at - v.SkinMaterials.begin()),
            lamp};
}

} // namespace tv::test
