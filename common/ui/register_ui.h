// Adds the shared UI components (buttons, loading screen, screen fitting, small helpers) to the
// component registry so content files can name them.
#pragma once

namespace Quillon::Common::Scripts::UI {

void RegisterUiComponents();

}  // namespace Quillon::Common::Scripts::UI
