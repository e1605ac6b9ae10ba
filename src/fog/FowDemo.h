#pragma once
// The fog demo world: a dark underground parking deck seen from above by
// the main camera, with the fog camera under it carrying a Fow_Script. The
// Player car (WASD) and two ceiling lamps are units that clear the fog;
// the arrow keys pan the main camera.

namespace tv {

class World;

void buildFowDemo(World& world);

} // namespace tv
