// A headless run that never draws builds no geometry: the worlds' meshes
// wait for their first reader. A level whose template cannot be built is
// reported and leaves the play world without a level, never a crash.

#include "worlds/SpineWorldFixture.h"

#include "game_flow/GameController.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::test {

namespace {

class UnbuiltGeometryTest : public SpineWorldFixture {
protected:
    // Every mesh renderer of the world, inactive ones included.
    std::vector<const MeshRenderer*> renderers() {
        std::vector<const MeshRenderer*> out;
        for (Object* root : engine.world()->activeObjects())
            if (!root->parentObject())
                for (const MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>(true))
                    if (r->mesh)
                        out.push_back(r);
        return out;
    }
    std::vector<std::string> builtMeshes() {
        std::vector<std::string> out;
        for (const MeshRenderer* r : renderers())
            if (r->mesh->built())
                out.push_back(r->object().name());
        return out;
    }
};

TEST_F(UnbuiltGeometryTest, WorldsThatAreNeverDrawnMakeNoVertices) {
    for (WorldIndex index :
         {WorldIndex::MainMenu, WorldIndex::RoadMap, WorldIndex::Play, WorldIndex::Garage}) {
        SCOPED_TRACE(worldNumber(index));
        store.setInt("Lvl", 9);
        start(worldNumber(index));
        for (int i = 0; i < 30; ++i)
            engine.runFrame(1.0 / 60.0);
        ASSERT_FALSE(renderers().empty());
        EXPECT_EQ(builtMeshes(), std::vector<std::string>{});
        if (index == WorldIndex::Play) {
            ASSERT_NE(find<GameController>().levelbult()->LvlObject.get(), nullptr);
            // Its first reader makes a mesh, and only that one.
            const MeshRenderer& first = *renderers().front();
            EXPECT_GT(first.mesh->bounds().size().x, 0.0f);
            EXPECT_EQ(builtMeshes(), std::vector<std::string>{first.object().name()});
        }
    }
    // The car templates every world shares wait as well.
    for (const auto& car : GameData::Shared().cars())
        for (const MeshRenderer* r : car->root().getComponentsInChildren<MeshRenderer>(true))
            EXPECT_FALSE(r->mesh->built()) << r->object().name();
}

TEST_F(UnbuiltGeometryTest, ALevelThatCannotBeBuiltIsReportedAndPlaysNoLevel) {
    GameData& data = GameData::Shared();
    LevelDesc broken = *data.levelDesc(9);
    broken.moves.front().path.points.resize(5);
    data.putLevel(9, broken, "level_009");
    store.setInt("Lvl", 9);
    testing::internal::CaptureStderr();
    start(worldNumber(WorldIndex::Play));
    for (int i = 0; i < 120; ++i)
        engine.runFrame(1.0 / 60.0);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string reason =
        "error: level 9 (level_009) cannot be built: PlayerPath_0: an open Bezier path "
        "needs 3k + 1 points (k >= 1), got 5\n";
    EXPECT_NE(errors.find(reason), std::string::npos) << errors;
    EXPECT_EQ(data.levelError(9), reason.substr(7, reason.size() - 8));
    const LevelBuilder* builder = find<GameController>().levelbult();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->LvlObject.get(), nullptr);
    // The other levels still build.
    EXPECT_NE(data.levelTemplate(8), nullptr);
}

} // namespace

} // namespace tv::test
