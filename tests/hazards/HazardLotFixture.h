#pragma once
// A lot on a real engine with a seeded random service, the car templates of
// every kind and the follower rig of the player's cars: levels described in
// code are built and dressed as the game builds them.

#include "driving/CarsFixture.h"

#include "levels/CarCatalogue.h"
#include "levels/GameData.h"
#include "levels/LevelPrefab.h"
#include "levels/ObstacleCars.h"
#include "platform/services/Random.h"

#include <memory>
#include <vector>

namespace tv::test {

class HazardLotFixture : public CarsFixture {
protected:
    HazardLotFixture() {
        engine.services().random = &random;
        fillCarTemplates(data);
    }
    ~HazardLotFixture() override {
        step();
        engine.shutdown();
    }

    // An empty lot of that size with no moves.
    static LevelDesc lot(glm::vec2 size = {30.0f, 40.0f}) {
        LevelDesc level;
        level.name = "lot";
        level.lotSize = size;
        return level;
    }

    // Builds the level as the game does: its template copied into the world, then dressed.
    Object* build(const LevelDesc& level) {
        prefabs.push_back(buildLevelPrefab(level, "lot"));
        Object* built = world().instantiate(prefabs.back()->root());
        dressCarSlots(world(), data, *built);
        return built;
    }

    template <class T> T* first(Object* root) const { return root->getComponentInChildren<T>(true); }

    // Drives the player's car along the driver node's forward at that speed
    // (units per second) for up to `steps` physics steps, while it is driven.
    void drive(CarController& car, Object& driver, float speed, int steps) {
        car.IsMove = true;
        for (int i = 0; i < steps && car.IsMove; ++i) {
            car.MoveVoid(&driver, speed, &driver);
            step();
        }
    }

    // The times (seconds from now) at which a watched flag turns on or off,
    // over that many physics steps.
    template <class Flag> std::vector<double> switches(Flag flag, int steps) {
        std::vector<double> out;
        bool last = flag();
        const double start = engine.time();
        for (int i = 0; i < steps; ++i) {
            step();
            if (flag() != last)
                out.push_back(engine.time() - start);
            last = flag();
        }
        return out;
    }

    Random random{7};
    GameData data;
    std::vector<std::unique_ptr<Prefab>> prefabs;
};

} // namespace tv::test
