/*
 * Describes the main scene's navigation and inventory components to the registry. The upper half
 * specialises Platform templates for the nested records and the enum that the components use as
 * field types; the lower half registers the components. The specialisations have to stay above the
 * function, because C++ requires them to be declared before the first use that would instantiate
 * them. Field keys are plain strings, so renaming a member leaves its key as it was.
 */
#include "common/escape_room/ui/register_room_ui.h"

#include "common/escape_room/state/table_codecs.h"
#include "common/escape_room/ui/item_combiner.h"
#include "common/escape_room/ui/item_detail_panel.h"
#include "common/escape_room/ui/item_panel_manager.h"
#include "common/escape_room/ui/move_panel.h"
#include "common/ui/button_builder.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
using Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemPanelManager;
using Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Move::MoveButton;

// Fields hands the visitor each key with its member pointer, so one list serves whatever visitor
// is passed in. A member added to the struct stays unknown to visitors until it is listed here
// too.
template <>
struct Record<ItemPanelManager::StateSet> {
    static constexpr const char* name = "StateSet";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("stateName", &ItemPanelManager::StateSet::stateName);
        f("stateNum", &ItemPanelManager::StateSet::stateNum);
    }
};
// Its stateSets member is a vector of StateSet, the record described just above, so the two
// descriptions nest.
template <>
struct Record<ItemPanelManager::ItemDef> {
    static constexpr const char* name = "ItemDef";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("itemName", &ItemPanelManager::ItemDef::itemName);
        f("itemButtonPrefab", &ItemPanelManager::ItemDef::itemButtonPrefab);
        f("isOpenDetailView", &ItemPanelManager::ItemDef::isOpenDetailView);
        f("stateSets", &ItemPanelManager::ItemDef::stateSets);
    }
};
// The two item names are listed as first and second, but TryCombine accepts them in either order.
template <>
struct Record<Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemCombiner::CombineDef> {
    using Def = Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemCombiner::CombineDef;
    static constexpr const char* name = "CombineDef";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("firstItemName", &Def::firstItemName);
        f("secondItemName", &Def::secondItemName);
        f("changeStateSets", &Def::changeStateSets);
    }
};
// Pairs each direction with its text for the buttonType field of MoveButton. A new ButtonType
// value needs a row here as well. MoveMode has no such table because no field registered below has
// that type.
template <>
struct EnumNames<MoveButton::ButtonType> {
    static constexpr std::pair<MoveButton::ButtonType, const char*> values[] = {
        {MoveButton::ButtonType::Left, "Left"}, {MoveButton::ButtonType::Right, "Right"}, {MoveButton::ButtonType::Back, "Back"}};
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::EscapeRoom::UI {

void RegisterRoomUiComponents() {
    using namespace MainGame::Item;
    using namespace MainGame::Move;
    const std::string moveNs = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Move.";
    const std::string itemNs = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Item.";
    // The three references are separate fields, and ChangeMoveUI tolerates any of them being
    // unset.
    Platform::ComponentBuilder<MovePanel>("MovePanel", moveNs + "MovePanel")
        .Field("_leftMoveButton", &MovePanel::_leftMoveButton)
        .Field("_rightMoveButton", &MovePanel::_rightMoveButton)
        .Field("_backMoveButton", &MovePanel::_backMoveButton)
        .Register();
    Base::ButtonBuilder<MoveButton>("MoveButton", moveNs + "MoveButton")
        .Field("buttonType", &MoveButton::buttonType)
        .Register();
    // Only authored data is listed. The created buttons, the selected and detail names and
    // isInitializing are run-time state that OnStart sets up, so they are left out. The full name
    // built here equals ItemPanelManager::kFullTypeName.
    Platform::ComponentBuilder<ItemPanelManager>("ItemPanelManager", itemNs + "ItemPanelManager")
        .Field("_itemDetailCanvasPrefab", &ItemPanelManager::_itemDetailCanvasPrefab)
        .Field("_clip", &ItemPanelManager::_clip)
        .Field("itemList", &ItemPanelManager::itemList)
        .Field("detailImages", &ItemPanelManager::detailImages)
        .Register();
    // itemName has to match an itemName in the panel's itemList, because the button passes it to
    // TapButton, which looks the button up by that name.
    Base::ButtonBuilder<ItemButton>("ItemButton", itemNs + "ItemButton")
        .Field("frameObj", &ItemButton::frameObj)
        .Field("itemName", &ItemButton::itemName)
        .Register();
    // The name appears twice in the full name because the class sits in a namespace of the same
    // name.
    Platform::ComponentBuilder<ItemDetailPanel::ItemDetailPanel>("ItemDetailPanel", itemNs + "ItemDetailPanel.ItemDetailPanel")
        .Register();
    Platform::ComponentBuilder<ItemCombiner>("ItemCombiner", itemNs + "ItemCombiner")
        .Field("_combineClip", &ItemCombiner::_combineClip)
        .Field("combineList", &ItemCombiner::combineList)
        .Field("_mismatchClip", &ItemCombiner::_mismatchClip)
        .Register();
    Base::ButtonBuilder<ItemDetailPanel::ItemDetailPanelCloseButton>("ItemDetailPanelCloseButton", itemNs + "ItemDetailPanel.ItemDetailPanelCloseButton")
        .Register();
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI
