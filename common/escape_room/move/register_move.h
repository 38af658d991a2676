// Adds RoomBase and MoveHandler to the component registry so content files can name them.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::Move {

void RegisterMoveComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::Move
