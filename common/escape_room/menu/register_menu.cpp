/*
 * Binds the how-to canvas, its item-use demonstration and the menu buttons to the names under
 * which they are registered. Each builder chain pairs a short name and a full type name with the
 * fields to expose, and takes effect with its closing Register call. Field names are plain strings
 * beside member pointers, so the compiler does not notice when the two drift apart.
 */
#include "common/escape_room/menu/register_menu.h"

#include "common/escape_room/menu/anim_explain_use_item.h"
#include "common/escape_room/menu/how_to_canvas.h"
#include "common/escape_room/menu/menu_buttons.h"
#include "common/ui/button_builder.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu {

void RegisterMenuComponents() {
    // Only the page list is exposed. currentPage is worked out in OnStart, and the start page is
    // set from code through StartOnPage.
    Platform::ComponentBuilder<HowToCanvas>("HowToCanvas", HowToCanvas::kFullTypeName)
        .Field("_howToPages", &HowToCanvas::_howToPages)
        .Register();
    using Base::ButtonBuilder;
    // Prefix shared by the types of the Menu namespace; a full name is this text plus the class
    // name, so the trailing dot is needed.
    const std::string ns = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Menu.";
    ButtonBuilder<OkButton>("OkButton", ns + "OkButton").Register();
    Platform::ComponentBuilder<HowTo::AnimExplainUseItem>("AnimExplainUseItem", HowTo::AnimExplainUseItem::kFullTypeName)
        .Field("_tapRectTransform", &HowTo::AnimExplainUseItem::_tapRectTransform)
        .Field("_tapImage", &HowTo::AnimExplainUseItem::_tapImage)
        .Field("_initItemImage", &HowTo::AnimExplainUseItem::_initItemImage)
        .Field("_topImage", &HowTo::AnimExplainUseItem::_topImage)
        .Field("_itemImage", &HowTo::AnimExplainUseItem::_itemImage)
        .Register();
    // This button lives in the Tool namespace, so its full name is written out instead of being
    // built from the prefix.
    ButtonBuilder<Tool::OpenMenuButton>("OpenMenuButton", "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Tool.OpenMenuButton")
        .Field("_menuCanvasPrefab", &Tool::OpenMenuButton::_menuCanvasPrefab)
        .Register();
    ButtonBuilder<CloseMenuButton>("CloseMenuButton", ns + "CloseMenuButton").Field("_menuCanvas", &CloseMenuButton::_menuCanvas).Register();
    // The key has no leading underscore, unlike the one for ResetButton, because the member itself
    // has none.
    ButtonBuilder<TitleButton>("TitleButton", ns + "TitleButton").Field("loadingCanvasPrefab", &TitleButton::loadingCanvasPrefab).Register();
    ButtonBuilder<OpenResetPanelButton>("OpenResetPanelButton", ns + "OpenResetPanelButton")
        .Field("_resetPanelPrefab", &OpenResetPanelButton::_resetPanelPrefab)
        .Register();
    ButtonBuilder<ResetButton>("ResetButton", ns + "ResetButton").Field("_loadingCanvasPrefab", &ResetButton::_loadingCanvasPrefab).Register();
    // No fields here: the button finds its panel from its own place in the hierarchy, as the
    // credits close button does.
    ButtonBuilder<CloseResetPanelButton>("CloseResetPanelButton", ns + "CloseResetPanelButton").Register();
    ButtonBuilder<HelpButton>("HelpButton", ns + "HelpButton").Field("_howToPrefab", &HelpButton::_howToPrefab).Register();
    ButtonBuilder<OpenCreditButton>("OpenCreditButton", ns + "OpenCreditButton")
        .Field("_creditCanvasPrefab", &OpenCreditButton::_creditCanvasPrefab)
        .Register();
    ButtonBuilder<CloseCreditPanelButton>("CloseCreditPanelButton", ns + "CloseCreditPanelButton").Register();
    ButtonBuilder<ReviewButton>("ReviewButton", ns + "ReviewButton").Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu
