/*
 * Registers the bonus game's components and the cleared-room viewer under the names content uses.
 * Each entry pairs a short name and a full type name with the fields that content may set; plain
 * components go through ComponentBuilder and buttons through ButtonBuilder. The field strings
 * repeat the member names, leading underscore included, so renaming one in content or here means
 * changing both.
 */
#include "common/escape_room/omake/cleared_room_viewer.h"
#include "common/escape_room/omake/omake_buttons.h"
#include "common/escape_room/omake/omake_manager.h"
#include "common/escape_room/state/table_codecs.h"
#include "common/ui/button_builder.h"
#include "platform/content/field_codec.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

void RegisterOmakeComponents() {
    using Base::ButtonBuilder;
    Platform::ComponentBuilder<Omake::OmakeManager>("OmakeManager", Omake::OmakeManager::kFullTypeName)
        .Field("_omakeClearPrefab", &Omake::OmakeManager::_omakeClearPrefab)
        .Field("_correctClip", &Omake::OmakeManager::_correctClip)
        .Field("findSets", &Omake::OmakeManager::findSets)
        .Register();
    // The text has to equal a key of the manager's findSets, because OnFind looks it up unchanged.
    Platform::ComponentBuilder<Omake::DiffCheck>("DiffCheck", Omake::DiffCheck::kFullTypeName)
        .Field("diffName", &Omake::DiffCheck::diffName)
        .Register();
    Platform::ComponentBuilder<ClearedRoomViewer>("ClearedRoomViewer", ClearedRoomViewer::kFullTypeName)
        .Field("clearDisplayObjects", &ClearedRoomViewer::clearDisplayObjects)
        .Field("clearHideObjects", &ClearedRoomViewer::clearHideObjects)
        .Register();
    // Both canvases are needed, since the choice between them is made at the click.
    ButtonBuilder<Button::OmakeButton>("OmakeButton", Button::OmakeButton::kFullTypeName)
        .Field("_explainForOmakeCanvasPrefab", &Button::OmakeButton::_explainForOmakeCanvasPrefab)
        .Field("_adForOmakeCanvasPrefab", &Button::OmakeButton::_adForOmakeCanvasPrefab)
        .Register();
    // Needs the explanation too, because it opens that canvas itself after a completed video.
    ButtonBuilder<AdForOmake::WatchAd>("WatchAd", AdForOmake::WatchAd::kFullTypeName)
        .Field("_explainForOmakeCanvasPrefab", &AdForOmake::WatchAd::_explainForOmakeCanvasPrefab)
        .Register();
    // Has no fields: it finds the canvas to hide from its own place in the object tree.
    ButtonBuilder<AdForOmake::DontWatchAd>("DontWatchAd", AdForOmake::DontWatchAd::kFullTypeName).Register();
    // The explanation is not a field here, as the button reaches it as its own root.
    ButtonBuilder<ExplainForOmake::StartOmakeButton>("StartOmakeButton", ExplainForOmake::StartOmakeButton::kFullTypeName)
        .Field("_blackCanvasPrefab", &ExplainForOmake::StartOmakeButton::_blackCanvasPrefab)
        .Field("_omakeCanvasPrefab", &ExplainForOmake::StartOmakeButton::_omakeCanvasPrefab)
        .Register();
    // The hint panel's close button has the short name; this one is authored with its namespace.
    ButtonBuilder<ExplainForOmake::CloseButton>("ExplainForOmake.CloseButton", ExplainForOmake::CloseButton::kFullTypeName).Register();
    // Left unset, this field makes the click throw.
    ButtonBuilder<Omake::OmakeMenuButton>("OmakeMenuButton", Omake::OmakeMenuButton::kFullTypeName)
        .Field("_omakeMenu", &Omake::OmakeMenuButton::_omakeMenu)
        .Register();
    ButtonBuilder<Omake::ViewAnswerButton>("ViewAnswerButton", Omake::ViewAnswerButton::kFullTypeName).Register();
    // OmakeButton and WatchAd have a field of the same name, but each component holds its own
    // reference; a new explanation canvas has to be set in all three.
    ButtonBuilder<Omake::BackToExplainButton>("BackToExplainButton", Omake::BackToExplainButton::kFullTypeName)
        .Field("_explainForOmakeCanvasPrefab", &Omake::BackToExplainButton::_explainForOmakeCanvasPrefab)
        .Register();
    ButtonBuilder<Omake::CloseOmakeMenuButton>("CloseOmakeMenuButton", Omake::CloseOmakeMenuButton::kFullTypeName).Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
