// The inventory bar of the main scene. Which items it shows is derived from the room's state
// table each time a state that an item's conditions name is written; a tap selects an item, a
// second tap on the selected item opens its detail view.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/escape_room/state/item_name_dictionary.h"
#include "common/escape_room/state/notify_dictionary.h"
#include "common/tool/singleton_component.h"
#include "common/ui/button_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item {

class ItemPanelManager : public Scripts::Tool::SingletonSerializedComponent<ItemPanelManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Item.ItemPanelManager";
    // The tag of the item detail canvas's image, by which an open close-up is found.
    static constexpr const char* kItemDetailImageTag = "ItemDetailImage";

    struct StateSet {
        std::string stateName;
        int32_t stateNum = 0;
    };
    struct ItemDef {
        std::string itemName;
        Platform::AssetRef<Platform::Template> itemButtonPrefab;
        bool isOpenDetailView = false;
        std::vector<StateSet> stateSets;
    };

    Platform::AssetRef<Platform::Template> _itemDetailCanvasPrefab;
    std::shared_ptr<const Platform::AudioClip> _clip;
    std::vector<ItemDef> itemList;
    std::map<std::string, Platform::Ref<Platform::GameObject>> createdItemButtons;
    // The state subscriptions: the component's own bag, ended when it is destroyed.
    Platform::SubscriptionBag& observingActions = Subscriptions();
    EscapeRoom::Tool::CustomDictionary::ItemNameSprite::ItemNameSpriteDictionary detailImages;
    std::string selectedItemName;
    std::string detailItemName;
    bool isInitializing = true;

    ItemPanelManager() = default;

    void AddItem(const std::string& itemName);
    void RemoveItem(const std::string& itemName);
    void TapButton(const std::string& itemName, bool isSound);

protected:
    void OnStart() override;

private:
    void ReloadDisplayItem();
    void SingleTapItemButton(const std::string& itemName);
    void DoubleTapItemButton(const std::string& itemName);
    class ItemButton& ButtonOf(const std::string& itemName) const;
};

class ItemButton : public Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::ObjectRef frameObj;
    std::string itemName;

    ItemButton() = default;

    void SelectItem();
    void UnSelectItem();

protected:
    void OnCreated() override;
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item
