// The lot's obstacles stop every car model: a car riding on its wheels has
// its body well clear of the ground, so even a kerb a hand high must reach
// up to the body of the tallest car to count.

#include "driving/CarsFixture.h"

#include "levels/LevelGeometry.h"

namespace tv::test {

namespace {

class LowObstacles : public CarsFixture {};

TEST_F(LowObstacles, EveryCarModelCrashesIntoAKerbAndAPlanter) {
    struct Case {
        ObstacleKind kind;
        ObstacleShape shape;
        glm::vec3 size;
    };
    const Case obstacles[] = {{ObstacleKind::Kerb, ObstacleShape::Box, {6.0f, 0.15f, 0.3f}},
                              {ObstacleKind::Planter, ObstacleShape::Cylinder, {1.2f, 0.6f, 1.2f}}};
    for (const Case& o : obstacles)
        for (const char* kind : {"sedan", "sports", "pickup", "truck"}) {
            SCOPED_TRACE(std::string(kind) +
                         (o.kind == ObstacleKind::Kerb ? " into a kerb" : " into a planter"));
            flow->calls.clear();
            folower->LoseBool = false;
            Object* obstacle = create("Obstacle");
            obstacle->setTag("StaticObstacle");
            obstacle->node().setPosition({0.0f, 0.0f, 8.0f});
            attachObstacleGeometry(*obstacle, {o.kind, o.shape, {{0.0f, 0.0f, 8.0f}, 0.0f}, o.size});
            CarController* car = playerCar(kind);
            Object* player = create("Player");
            step(20);
            car->IsMove = true;
            for (int i = 0; i < 120 && car->IsMove; ++i) {
                car->MoveVoid(player, 8.0f, player);
                step();
            }
            EXPECT_EQ(flow->count("StaticLose"), 1);
            EXPECT_EQ(car->CollisionNode.get(), obstacle);
            EXPECT_LT(car->node().position().z, 8.0f) << "the car stopped at the obstacle";
            world().destroy(&car->object());
            world().destroy(obstacle);
            world().destroy(player);
            step();
        }
}

} // namespace

} // namespace tv::test
