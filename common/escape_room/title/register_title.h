// Adds the title and clear scenes' buttons and the tap-to-start text to the component registry.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

void RegisterTitleComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
