// Adds the puzzle components to the component registry so content files can name them.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase {

void RegisterMysteryComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase
