/*
 * Describes the title and clear scene components to the registry, one builder chain per class. A
 * chain starts with a short name and a full dotted name, adds the class's own fields as pairs of
 * text key and member pointer, and takes effect through the closing Register(). The classes that
 * derive from ButtonBase go through ButtonBuilder, the other two through ComponentBuilder.
 */
#include "common/escape_room/title/register_title.h"

#include "common/escape_room/title/playing_time_viewer.h"
#include "common/escape_room/title/tap_to_start_text.h"
#include "common/escape_room/title/title_buttons.h"
#include "common/ui/button_builder.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

void RegisterTitleComponents() {
    using Base::ButtonBuilder;
    // Stops at "UI." because the classes below sit in two branches under it, "Title." and
    // "Clear.".
    const std::string ns = "Quillon.Common.Scripts.EscapeRoom.UI.";
    Platform::ComponentBuilder<TapToStartText>("TapToStartText", ns + "Title.TapToStartText")
        .Field("_rotateToVector3", &TapToStartText::_rotateToVector3)
        .Field("_scaleToVector3", &TapToStartText::_scaleToVector3)
        .Field("_animTime", &TapToStartText::_animTime)
        .Register();
    ButtonBuilder<Button::StartGameButton>("StartGameButton", ns + "Title.Button.StartGameButton")
        .Field("_loadingCanvasPrefab", &Button::StartGameButton::_loadingCanvasPrefab)
        .Register();
    ButtonBuilder<Button::BackToHomeSceneButton>("BackToHomeSceneButton", ns + "Title.Button.BackToHomeSceneButton")
        .Field("loadingRoomPrefab", &Button::BackToHomeSceneButton::loadingRoomPrefab)
        .Register();
    // No Field call, since the class declares no data of its own.
    ButtonBuilder<Button::OtherAppButton>("OtherAppButton", ns + "Title.Button.OtherAppButton").Register();
    ButtonBuilder<Clear::BackToTitleButton>("BackToTitleButton", ns + "Clear.BackToTitleButton")
        .Field("_loadingCanvasPrefab", &Clear::BackToTitleButton::_loadingCanvasPrefab)
        .Register();
    Platform::ComponentBuilder<Clear::PlayingTimeViewer>("PlayingTimeViewer", Clear::PlayingTimeViewer::kFullTypeName).Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
