// Every component type and script binding of the game, registered once before content loads.
#pragma once

namespace Quillon::Game {

void RegisterGameTypes();

}  // namespace Quillon::Game
