// Adds the room state store to the component registry so a room's main scene can carry it.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::State {

void RegisterStateComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::State
