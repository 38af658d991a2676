// Adds ObjectBase and PushableButton to the component registry so content files can name them.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::RoomObject {

void RegisterRoomObjectComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::RoomObject
