// Adds the title and clear scenes' buttons, the tap-to-start text and the clear's play time to the
// component registry.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

void RegisterTitleComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
