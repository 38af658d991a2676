/*
 * Gives each menu button its action: OnStart runs the ButtonBase start and then adds one click
 * listener, so the work happens at the click and not at scene start. Opening and closing panels is
 * left to the DialogPatterns helpers. The title and reset buttons both change scene through
 * ShowLoadingThenLoadScene, but the first saves progress before that call, while the second hands
 * its reset function over to it.
 */
#include "common/escape_room/menu/menu_buttons.h"

#include <stdexcept>

#include "common/constants/constants.h"
#include "common/escape_room/scene_managers/main_game_manager.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/state_manager.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Tool {

void OpenMenuButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Base::DialogPatterns::OpenAndShow(world(), _menuCanvasPrefab); });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Tool

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu {

namespace Patterns = Base::DialogPatterns;
using SceneManagers::MainGameManager;
using State::StateManager;

void CloseMenuButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // The reference is resolved at the click, so a menu that is unset or already destroyed by
        // then raises an error naming this button's path.
        Platform::GameObject* menu = _menuCanvas.Get();
        if (!menu) throw std::logic_error("CloseMenuButton " + gameObject().Path() + " has no _menuCanvas");
        Patterns::HideAndDestroy(Patterns::BodyTweenSetting(*menu), *menu);
    });
}

void TitleButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // Saving comes before the scene change is requested, while the managers of this scene
        // still hold the current values. Either manager may be absent, and then only its own part
        // is skipped.
        if (StateManager* states = StateManager::Instance()) states->SaveStates();
        if (MainGameManager* manager = MainGameManager::Instance()) manager->SaveTimer();
        Patterns::ShowLoadingThenLoadScene(world(), loadingCanvasPrefab, ::Quillon::GameManager::RoomScene("Title"));
    });
}

void OpenResetPanelButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::Open(world(), _resetPanelPrefab); });
}

void ResetButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // ResetRoomProgress is passed as a function and not called here, so the helper decides
        // when it runs.
        Patterns::ShowLoadingThenLoadScene(world(), _loadingCanvasPrefab, ::Quillon::GameManager::RoomScene("Main"), ResetRoomProgress);
    });
}

// Static, so it depends on no button instance and needs no captured pointer when the loading
// helper calls it.
void ResetButton::ResetRoomProgress() {
    // The tables are rebuilt on the store of the scene being left: the reload that follows builds
    // every view and subscription from the saved start values.
    if (StateManager* states = StateManager::Instance()) {
        states->CreateNewStateData();
        states->CreateNewItemFirstGetData();
    }
    // These two values are written even when there is no StateManager, since they go straight to
    // the save store.
    Platform::SaveStore& save = Platform::SaveStore::Current();
    // This is the same key that HowToCanvas sets to true when its last page is confirmed.
    save.Save(State::SaveKey(State::GameStateName::doWatchHowto), false);
    save.Save<float>(::Quillon::GameManager::RoomKey("PlayingTime"), 0.0f);
}

void CloseResetPanelButton::OnStart() {
    ButtonBase::OnStart();
    // The button needs no reference to its panel: HideRoot is given the button's own object and
    // works from there. The credits close button does the same.
    AddClickListener([this] { Patterns::HideRoot(gameObject()); });
}

void HelpButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::Open(world(), _howToPrefab); });
}

void OpenCreditButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::Open(world(), _creditCanvasPrefab); });
}

void CloseCreditPanelButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::HideRoot(gameObject()); });
}

void ReviewButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([] { Patterns::OpenLink(Constants::PLAYSTORE_URL()); });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu
