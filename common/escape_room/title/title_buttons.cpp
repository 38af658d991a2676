/*
 * Gives each title and clear scene button its click action. Every OnStart runs the ButtonBase
 * start first and then adds one listener, so prefabs and room scene names are read at the click
 * and not when the button starts. The scene changes themselves are handed to DialogPatterns.
 */
#include "common/escape_room/title/title_buttons.h"

#include <stdexcept>

#include "common/constants/constants.h"
#include "common/escape_room/state/game_manager.h"
#include "common/input/input_manager.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Button {

namespace Patterns = Base::DialogPatterns;

void StartGameButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // The gate closes before the load is requested; without an InputManager the load still
        // goes ahead.
        if (Input::InputManager* input = Input::InputManager::Instance()) input->SetIsLoadingScene(true);
        Patterns::ShowLoadingThenLoadScene(world(), _loadingCanvasPrefab, ::Quillon::GameManager::RoomScene("Main"));
    });
}

void BackToHomeSceneButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        // Checked at the click, so a button with no prefab set starts normally and throws only
        // when tapped.
        if (loadingRoomPrefab.Empty()) throw std::logic_error("BackToHomeSceneButton " + gameObject().Path() + " has no loadingRoomPrefab");
        Platform::GameObject& overlay = world().Instantiate(loadingRoomPrefab.address);
        Patterns::LoadSceneUnderCover(world(), kHomeScene, &overlay);
    });
}

void OtherAppButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([] { Patterns::OpenLink(Constants::OTHER_APPS_URL()); });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Button

namespace Quillon::Common::Scripts::EscapeRoom::UI::Clear {

void BackToTitleButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        Base::DialogPatterns::ShowLoadingThenLoadScene(world(), _loadingCanvasPrefab, ::Quillon::GameManager::RoomScene("Title"));
    });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Clear
