// Per-step cost of a lot holding every kind of hazard against the same lot
// without them: 12 pedestrians with ragdolls, 3 traffic cars, 2 trains,
// 4 barrier arms, 20 cones, 2 lanes and 2 circling cars among parked cars,
// built and dressed as the game builds a level.

#include "hazards/CharacterMoover.h"
#include "hazards/ObstacleCarPathMooving.h"
#include "levels/CarCatalogue.h"
#include "levels/GameData.h"
#include "levels/LevelPrefab.h"
#include "levels/ObstacleCars.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tv;

// A fixed iteration count makes the three benchmarks time the same 400 steps after the warm-up,
// which matters because the scene changes as it runs.
constexpr int kSteps = 400;
constexpr int kWarmUp = 50;
constexpr float kLotWidth = 80.0f;
constexpr float kLotDepth = 60.0f;

// The points are relative to the start pose. Turned by 90 degrees, their z runs along the lot's
// width, so 68 units from x = -34 end at x = 34, inside the walls.
TrafficCarDesc trafficAlong(float z, int model) {
    TrafficCarDesc t;
    t.path = {{{-34.0f, 0.0f, z}, 90.0f}, {{0, 0, 0}, {0, 0, 20}, {0, 0, 45}, {0, 0, 68}}};
    t.look = {model, model};
    t.speed = 0.12f;
    t.brakes = 0.004f;
    t.gain = 50.0f;
    return t;
}

LevelDesc lot(bool hazards) {
    LevelDesc level;
    level.name = hazards ? "busy" : "quiet";
    level.lotSize = {kLotWidth, kLotDepth};
    // The walls are 0.4 thick and centred 0.2 outside the lot, so their inner faces lie on its
    // edges at 30 and 40. The long pair measures 80.8, the width plus two thicknesses, which
    // closes the corners.
    for (float side : {-1.0f, 1.0f}) {
        level.obstacles.push_back({ObstacleKind::Wall,
                                   ObstacleShape::Box,
                                   {{0.0f, 0.0f, side * 30.2f}, 0.0f},
                                   {80.8f, 2.5f, 0.4f}});
        level.obstacles.push_back({ObstacleKind::Wall,
                                   ObstacleShape::Box,
                                   {{side * 40.2f, 0.0f, 0.0f}, 0.0f},
                                   {0.4f, 2.5f, 60.0f}});
    }
    for (int i = 0; i < 12; ++i)
        level.parkedCars.push_back(
            {{{-33.0f + 6.0f * static_cast<float>(i), 0.0f, 26.0f}, 0.0f}, {i % 9, i}, i % 3 == 0});
    // Both lots share the walls and parked cars above, so the difference between their timings
    // comes from what is added below.
    if (!hazards)
        return level;
    for (int i = 0; i < 3; ++i)
        level.traffic.push_back(trafficAlong(-20.0f + 6.0f * static_cast<float>(i), i + 1));
    for (int i = 0; i < 2; ++i)
        level.trains.push_back(
            {{{-70.0f, 0.0f, -2.0f + 8.0f * static_cast<float>(i)}, 90.0f}, 140.0f, 16.0f, 2});
    for (int i = 0; i < 4; ++i)
        level.barriers.push_back({{{-30.0f + 16.0f * static_cast<float>(i), 0.0f, 14.0f}, 0.0f}, 5.0f, 1.5f});
    for (int i = 0; i < 20; ++i)
        level.cones.push_back({{-28.0f + 3.0f * static_cast<float>(i), 0.0f, 20.0f}});
    // The walks go from z = -27 to z = -12 and so cross the traffic paths at z = -20 and z = -14.
    // The first starts at x = -33 and ends at x = -29.
    for (int i = 0; i < 12; ++i) {
        const float x = -33.0f + 6.0f * static_cast<float>(i);
        level.pedestrians.push_back({{x, 0.0f, -27.0f}, {x + 4.0f, 0.0f, -12.0f}, 0.025f});
    }
    for (int i = 0; i < 2; ++i)
        level.lanes.push_back({{{-36.0f, 0.0f, 10.0f + 7.0f * static_cast<float>(i)}, 90.0f},
                               72.0f,
                               10.0f,
                               {{0, 1}, {5, 2}, {8, 3}}});
    for (int i = 0; i < 2; ++i)
        level.circlingCars.push_back({{{-15.0f + 30.0f * static_cast<float>(i), 0.0f, -24.0f}, 0.0f},
                                      {4, i},
                                      4.0f,
                                      8.0f,
                                      i == 0 ? 2.29f : -2.29f});
    return level;
}

// A world holding one of the lots, stepped one physics step per frame.
struct Lot {
    // Sets everything up outside the timed loop. The random source and the car templates come
    // first, then an empty world is loaded to receive the level's instance, whose car slots are
    // dressed before the cars are started.
    explicit Lot(bool hazards, bool pedestriansDown = false) {
        engine.services().random = &random;
        fillCarTemplates(data);
        prefab = buildLevelPrefab(lot(hazards), "lot");
        engine.registerWorld(0, [](World&) {});
        engine.loadWorldNow(0);
        World& world = *engine.world();
        Object* level = world.instantiate(prefab->root());
        dressCarSlots(world, data, *level);
        for (ObstacleCarPathMooving* car : level->getComponentsInChildren<ObstacleCarPathMooving>())
            car->StartMove();
        for (int i = 0; i < kWarmUp; ++i)
            engine.runFrame(Engine::kFixedStep);
        // The hits come after the warm-up, so the timed steps begin with the falls themselves and
        // not with bodies already at rest.
        if (pedestriansDown)
            for (CharacterMoover* walker : level->getComponentsInChildren<CharacterMoover>())
                walker->Hit();
    }
    // Shuts the engine down while the prefab, the game data and the random source still exist.
    ~Lot() { engine.shutdown(); }

    // Members are destroyed in reverse order, so the engine, declared last, goes before the random
    // source it points to. Keep it below the others.
    Random random{3};
    GameData data;
    std::unique_ptr<Prefab> prefab;
    Engine engine;
};

// Called after the loop, so it gives the object count as it stands after the last step.
void report(benchmark::State& state, Lot& lot) {
    state.counters["collision_objects"] = lot.engine.world()->system<PhysicsWorld>().objectCount();
}

void BM_StepQuietLot(benchmark::State& state) {
    Lot lot(false);
    for (auto _ : state)
        lot.engine.runFrame(Engine::kFixedStep);
    report(state, lot);
}
BENCHMARK(BM_StepQuietLot)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_StepBusyLot(benchmark::State& state) {
    Lot lot(true);
    for (auto _ : state)
        lot.engine.runFrame(Engine::kFixedStep);
    report(state, lot);
}
BENCHMARK(BM_StepBusyLot)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// The same with every pedestrian knocked down: twelve ragdolls under physics.
void BM_StepBusyLotRagdollsDown(benchmark::State& state) {
    Lot lot(true, true);
    for (auto _ : state)
        lot.engine.runFrame(Engine::kFixedStep);
    report(state, lot);
}
BENCHMARK(BM_StepBusyLotRagdollsDown)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

} // namespace
