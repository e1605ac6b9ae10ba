#pragma once
// The play world's 3D side: the level builder and holders, the camera rig
// and the main camera, the sun, the path input, the follower rig, the
// player's car set and the fog camera.

namespace tv {

class Layout;
class MainConfig;
struct WorldParts;

void layOutPlayWorld(Layout& l, WorldParts& w, MainConfig& config);

} // namespace tv
