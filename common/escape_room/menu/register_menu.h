// Adds the main scene's menu, the how-to canvas and its demonstration to the component registry.
#pragma once

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu {

void RegisterMenuComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu
