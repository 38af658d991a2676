// Adds the main scene's navigation buttons and inventory to the component registry.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::UI {

void RegisterRoomUiComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI
