// Underground levels in the real play world: the fog camera comes on with
// them and goes off with the others, the sun makes way for the basement
// light, and the fog is clear only around the player's cars and the spot.

#include "worlds/SpineWorldFixture.h"

#include "driving/CarController.h"
#include "driving/PlayerController.h"
#include "fog/FowPlaneTemplate.h"
#include "fog/FowUnit.h"
#include "fog/Fow_Script.h"
#include "game_flow/GameController.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelController.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "profile/Profile.h"
#include "worlds/UndergroundLayout.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace tv::test {

namespace {

class UndergroundTest : public SpineWorldFixture {
protected:
    // The first shipped level that is (or is not) underground.
    static int32_t firstLevel(bool underground) {
        const CatalogueRead read = readCatalogue(TARVELLO_SOURCE_DATA_DIR);
        for (size_t i = 0; read.catalogue && i < read.catalogue->levels.size(); ++i)
            if (read.catalogue->levels[i].IsUndergroundParking == underground)
                return static_cast<int32_t>(i);
        ADD_FAILURE() << "no such level shipped";
        return 0;
    }

    void play(int32_t level) {
        store.setInt("Lvl", level);
        start(worldNumber(WorldIndex::Play));
        runFor(1.5);
        game = &find<GameController>();
    }

    void runFor(double seconds) {
        for (int frames = static_cast<int>(seconds * 60.0); frames > 0; --frames)
            engine.runFrame(1.0 / 60.0);
    }

    Object& named(const std::string& name) { return *engine.world()->find(name); }
    Camera& mainCamera() { return *named("MainCamera").getComponent<Camera>(); }

    // The fog density at the plane's vertex nearest to a point of the lot.
    // The density the fog plane draws at the vertex nearest to a point.
    float densityAt(const Fow_Script& fog, const glm::vec3& point) {
        const std::vector<Vertex>& drawn = fog.fogPlaneMesh->vertices();
        const glm::mat4& toWorld = fog.fogPlane->node().localToWorld();
        float best = std::numeric_limits<float>::max();
        float density = 1.0f;
        for (size_t i = 0; i < fog.fogPlaneVertices.size(); ++i) {
            const glm::vec3 w = glm::vec3(toWorld * glm::vec4(fog.fogPlaneVertices[i], 1.0f));
            const float d = glm::distance(glm::vec2(w.x, w.z), glm::vec2(point.x, point.z));
            if (d < best) {
                best = d;
                density = drawn[i].color.a;
            }
        }
        return density;
    }

    GameController* game = nullptr;
};

TEST_F(UndergroundTest, TheFogComesOnWithAnUndergroundLevelAndClearsAroundThePlayersCars) {
    play(firstLevel(true));
    ASSERT_TRUE(game->levelbult()->levelController()->IsUndergroundParking);
    ASSERT_TRUE(game->FowCamera);
    Object& fowObject = *game->FowCamera;
    EXPECT_TRUE(fowObject.activeInHierarchy());
    EXPECT_EQ(fowObject.parentObject(), &named("MainCamera"));
    const Camera& fowCamera = *fowObject.getComponent<Camera>();
    EXPECT_EQ(fowCamera.clearMode, ClearMode::DepthOnly);
    EXPECT_EQ(fowCamera.cullingMask, 1u << kFowLayer);
    EXPECT_FALSE(mainCamera().drawsLayer(kFowLayer));
    EXPECT_GT(fowCamera.depth, mainCamera().depth);

    const Fow_Script& fog = *fowObject.getComponent<Fow_Script>();
    ASSERT_TRUE(fog.fogPlane);
    EXPECT_EQ(fog.fogPlane->layer(), kFowLayer);
    EXPECT_GT(fog.updateFrequency, 0.0f);

    // Low light: the sun is off, the basement light on, the view beyond the lot dark.
    EXPECT_FALSE(named("Sun").activeInHierarchy());
    EXPECT_TRUE(named("BasementLight").activeInHierarchy());
    EXPECT_LT(std::max({mainCamera().clearColor.r, mainCamera().clearColor.g, mainCamera().clearColor.b}),
              0.1f);

    const PlayerController& cars = *game->playerController;
    const size_t moves = game->levelbult()->levelController()->PlayerPaths.size();
    ASSERT_EQ(cars.carControllers.size(), moves);
    size_t carUnits = 0;
    for (const FowUnit* unit : Fow_Script::fowUnits())
        carUnits += unit->object().getComponent<CarController>() ? 1 : 0;
    EXPECT_EQ(carUnits, moves) << "every player car clears the fog";
    for (const Ref<CarController>& car : cars.carControllers)
        EXPECT_LT(densityAt(fog, car->node().position()), 0.2f);
    EXPECT_LT(densityAt(fog, cars.ArrowTranform->node().child(0)->position()), 0.2f) << "the spot shows";

    // Far from every car and from the spot the lot is dark.
    glm::vec3 far = cars.carControllers[0]->node().position() + glm::vec3(0.0f, 0.0f, 14.0f);
    for (const Ref<CarController>& car : cars.carControllers)
        ASSERT_GT(glm::distance(car->node().position(), far), 9.0f);
    ASSERT_GT(glm::distance(cars.ArrowTranform->node().child(0)->position(), far), 5.5f);
    EXPECT_FLOAT_EQ(densityAt(fog, far), 1.0f);
}

TEST_F(UndergroundTest, ALevelInTheOpenPutsTheFogAwayAndTheSunBack) {
    const int32_t open = firstLevel(false);
    play(firstLevel(true));
    const glm::vec4 basement = mainCamera().clearColor;
    // The next build is a level in the open.
    Profile::Lvl = open;
    game->ReloadLevel();
    runFor(0.2);
    EXPECT_FALSE(game->levelbult()->levelController()->IsUndergroundParking);
    EXPECT_FALSE(game->FowCamera->activeInHierarchy());
    EXPECT_TRUE(named("Sun").activeInHierarchy());
    EXPECT_NE(mainCamera().clearColor, basement);
    EXPECT_GT(mainCamera().clearColor.b, 0.5f) << "the sky is back";

    SetUp();
    play(open);
    EXPECT_FALSE(game->FowCamera->activeInHierarchy());
    EXPECT_TRUE(named("Sun").activeInHierarchy());
}

} // namespace

} // namespace tv::test
