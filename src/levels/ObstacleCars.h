#pragma once
// Puts a car into every car slot of a built level: the body of the catalogue
// car the slot names, in its colour, with the car's own colliders, physics
// wheels and signal lamps. Parked cars stand braked on their wheels; the cars
// of traffic, lanes and circles roll free for their movers to drive; a
// circling car gets the template's tyre smoke and skid trails.

namespace tv {

class GameData;
class Object;
class World;

void dressCarSlots(World& world, const GameData& data, Object& level);

} // namespace tv
