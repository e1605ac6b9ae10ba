#pragma once
// The play state's section of the state dump.

namespace tv {

class Engine;

// "game", in the play world only: the move and outcome flags of the game
// flow, the built level, the path follower and the player's cars.
void addPlayDumpSection(Engine& engine);

} // namespace tv
