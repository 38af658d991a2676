// The main scene's menu: the tool bar button that opens it, and the buttons inside it that close
// it, return to the title, reset the room (behind a confirmation panel), open the how-to and the
// credits, and open the app's store page for a review.
#pragma once

#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Tool {

// Opens the menu canvas and starts the showing tweens of its body (the root's first child).
class OpenMenuButton : public Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> _menuCanvasPrefab;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Tool

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu {

// Hides the menu's body, then destroys the menu canvas.
class CloseMenuButton : public Base::ButtonBase {
public:
    Platform::ObjectRef _menuCanvas;

protected:
    void OnStart() override;
};

// Saves the states and the time played, then leaves for the title under a loading screen.
class TitleButton : public Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> loadingCanvasPrefab;

protected:
    void OnStart() override;
};

class OpenResetPanelButton : public Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> _resetPanelPrefab;

protected:
    void OnStart() override;
};

// Under a loading screen: the room's states and item flags back to their authored start, the
// how-to to be shown again and the time played to 0; then the main scene again. Hint and answer
// unlocks, the bonus release and the clear stamp stay.
class ResetButton : public Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> _loadingCanvasPrefab;

protected:
    void OnStart() override;

private:
    static void ResetRoomProgress();
};

// Hides the panel it sits in and destroys it.
class CloseResetPanelButton : public Base::ButtonBase {
protected:
    void OnStart() override;
};

class HelpButton : public Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> _howToPrefab;

protected:
    void OnStart() override;
};

class OpenCreditButton : public Base::ButtonBase {
public:
    Platform::AssetRef<Platform::Template> _creditCanvasPrefab;

protected:
    void OnStart() override;
};

// Hides the credits canvas it sits in and destroys it.
class CloseCreditPanelButton : public Base::ButtonBase {
protected:
    void OnStart() override;
};

// Opens the app's own store page.
class ReviewButton : public Base::ButtonBase {
protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu
