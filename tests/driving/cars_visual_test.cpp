/*
 * Checks how a CarVisualController applies a paint and a lamp by index. SetupSkin either replaces
 * a mesh's whole material list or, when CustomMaterialIndex names a slot, writes the paint into
 * DefaultMaterials and hands that list to the meshes. SetupLamp leaves one lamp lit, and indices
 * out of range change nothing in either method.
 */
#include "driving/DrivingFixture.h"

#include "driving/CarTemplates.h"
#include "driving/CarVisualController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace tv::test {

namespace {

class CarPaint : public DrivingFixture {
protected:
    CarPaint() {
        Object* body = create("Body");
        visual = body->addComponent<CarVisualController>();
        visual->SkinMaterials = paints;
        for (int i = 0; i < 2; ++i) {
            auto* mesh = create("Mesh", body)->addComponent<MeshRenderer>();
            // Three trim slots make the two ways of painting easy to tell apart: a whole repaint
            // leaves a list of one, a slot repaint keeps three.
            mesh->materials = {trim, trim, trim};
            visual->SkinMeshes.emplace_back(mesh);
        }
        for (int i = 0; i < kCarLampCount; ++i)
            visual->Lamps.emplace_back(create("Lamp" + std::to_string(i), body));
    }
    MeshRenderer& mesh(int i) { return *visual->SkinMeshes[static_cast<size_t>(i)]; }

    std::vector<std::shared_ptr<Material>> paints = makeCarPaints();
    std::shared_ptr<Material> trim = Material::make(glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
    CarVisualController* visual = nullptr;
};

TEST_F(CarPaint, AWholeMeshTakesThePaintWhenNoSlotIsNamed) {
    // Zero and negative numbers both mean that no slot is named, so slot 0 cannot be painted on
    // its own.
    for (int index : {0, -3}) {
        visual->CustomMaterialIndex = index;
        visual->SetupSkin(4);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(mesh(i).materials, std::vector<std::shared_ptr<Material>>{paints[4]});
    }
}

TEST_F(CarPaint, AMultiMaterialCarRepaintsOnlyItsPaintSlot) {
    visual->CustomMaterialIndex = 2;
    visual->DefaultMaterials = {trim, trim, trim};
    visual->SetupSkin(7);
    const std::vector<std::shared_ptr<Material>> expected{trim, trim, paints[7]};
    EXPECT_EQ(visual->DefaultMaterials, expected);
    EXPECT_EQ(mesh(0).materials, expected);
    EXPECT_EQ(mesh(1).materials, expected);
    // A second colour must replace the first in the same slot and leave the trim beside it alone.
    visual->SetupSkin(1);
    EXPECT_EQ(mesh(1).materials[2], paints[1]);
    EXPECT_EQ(mesh(1).materials[0], trim);
}

TEST_F(CarPaint, PaintIsSharedSoChangingItRepaintsEveryCarWearingIt) {
    visual->SetupSkin(3);
    // The colour is changed on the paint after it was applied; the mesh shows it because both hold
    // the same material.
    paints[3]->color = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(mesh(0).sharedMaterial()->color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(CarPaint, UnknownColoursAndSlotsChangeNothing) {
    visual->CustomMaterialIndex = 5;
    visual->DefaultMaterials = {trim, trim};
    // Slot 5 lies outside the two default materials, so even the valid colour 2 is ignored. The
    // second loop has a usable slot setting and fails on the colour alone.
    for (int index : {2, -1, kCarColorCount})
        visual->SetupSkin(index);
    visual->CustomMaterialIndex = 0;
    for (int index : {-1, kCarColorCount})
        visual->SetupSkin(index);
    EXPECT_EQ(mesh(0).materials, (std::vector<std::shared_ptr<Material>>{trim, trim, trim}));
}

TEST_F(CarPaint, OneLampAtATime) {
    for (int chosen = 0; chosen < kCarLampCount; ++chosen) {
        visual->SetupLamp(chosen);
        for (int i = 0; i < kCarLampCount; ++i)
            EXPECT_EQ(visual->Lamps[static_cast<size_t>(i)]->activeSelf(), i == chosen) << chosen;
    }
    // The loop ended on the last lamp, so that one must stay lit. The count itself is the first
    // index past the end.
    visual->SetupLamp(kCarLampCount);
    visual->SetupLamp(-1);
    EXPECT_TRUE(visual->Lamps.back()->activeSelf()) << "an unknown lamp keeps the one shown";
}

} // namespace

} // namespace tv::test
