/*
 * Makes the hint menu, its buttons and the panel's close button known to the component registry
 * under their type names. The enum table comes first because the hintButtonType field of
 * OpenHintButton is described through it.
 */
#include "common/escape_room/hint_menu/hint_menu.h"
#include "common/escape_room/hint_menu/hint_menu_buttons.h"
#include "common/escape_room/hint_menu/open_hint_button.h"
#include "common/ui/button_builder.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
template <>
struct EnumNames<Common::Scripts::EscapeRoom::UI::MainGame::HintMenu::OpenHintButton::HintButtonType> {
    using E = Common::Scripts::EscapeRoom::UI::MainGame::HintMenu::OpenHintButton::HintButtonType;
    // Pairs each kind with its authored text. A new kind needs an entry here as well as its own
    // handling in ReleaseTable, RewardTarget and OpenHintPanel, where the first two throw for
    // kinds they do not know.
    static constexpr std::pair<E, const char*> values[] = {{E::Hint, "Hint"}, {E::Answer, "Answer"}};
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu {

void RegisterHintMenuComponents() {
    using Base::ButtonBuilder;
    Platform::ComponentBuilder<HintMenu>("HintMenu", HintMenu::kFullTypeName)
        .Field("clearHideObjects", &HintMenu::clearHideObjects)
        .Field("clearDisplayObjects", &HintMenu::clearDisplayObjects)
        .Register();
    ButtonBuilder<OpenHintButton>("OpenHintButton", OpenHintButton::kFullTypeName)
        .Field("adImageObj", &OpenHintButton::adImageObj)
        .Field("hintButtonType", &OpenHintButton::hintButtonType)
        .Register();
    ButtonBuilder<CloseHintMenuButton>("CloseHintMenuButton", CloseHintMenuButton::kFullTypeName).Register();
    // Tool is looked up outward from this namespace, so it means MainGame::Tool and not
    // EscapeRoom::Tool, which lies further out.
    ButtonBuilder<Tool::OpenHintMenuButton>("OpenHintMenuButton", Tool::OpenHintMenuButton::kFullTypeName)
        .Field("_hintMenuCanvasPrefab", &Tool::OpenHintMenuButton::_hintMenuCanvasPrefab)
        .Register();
    // Hint likewise means MainGame::Hint here; HintManager's namespace has the same last name but
    // is found later.
    ButtonBuilder<Hint::CloseButton>("CloseButton", Hint::CloseButton::kFullTypeName).Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu
