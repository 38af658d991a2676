/*
 * Keeps the inventory bar in step with the room's state table and handles taps on its items. A
 * write to a watched state re-judges the whole item list, which creates or destroys buttons. Taps
 * come back from ItemButton through TapButton, which either moves the selection or opens the
 * detail view. selectedItemName and detailItemName are separate, and ItemCombiner reads both to
 * know which pair the player is trying.
 */
#include "common/escape_room/ui/item_panel_manager.h"

#include <stdexcept>

#include "common/audio/audio_manager.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/state_conditions.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item {

namespace {
namespace Log = Platform::Log;
using State::StateManager;
}  // namespace

void ItemPanelManager::OnStart() {
    selectedItemName.clear();
    detailItemName.clear();
    // Fills the bar while isInitializing is still true, so items already owned when the scene
    // starts do not open their detail view.
    ReloadDisplayItem();
    auto& states = StateManager::RequiredInstance().AllStates;
    // A state named by several conditions gets a callback for each, so one write may reload
    // several times. That does no harm, because AddItem and RemoveItem return early when nothing
    // changes.
    for (const ItemDef& def : itemList)
        for (const StateSet& set : def.stateSets)
            observingActions.Add(states.RegistCallback(set.stateName, [this](int) { ReloadDisplayItem(); }));
    isInitializing = false;
}


void ItemPanelManager::ReloadDisplayItem() {
    const auto& states = StateManager::RequiredInstance().AllStates;
    for (const ItemDef& def : itemList) {
        // An item with no conditions is always shown, since an empty list holds.
        if (Conditions::AllHold(def.stateSets, states))
            AddItem(def.itemName);
        else
            RemoveItem(def.itemName);
    }
}

void ItemPanelManager::AddItem(const std::string& itemName) {
    if (createdItemButtons.contains(itemName)) return;
    const ItemDef* def = nullptr;
    for (const ItemDef& d : itemList)
        if (d.itemName == itemName) {
            def = &d;
            break;
        }
    if (!def) return;
    Platform::GameObject& button = world().Instantiate(def->itemButtonPrefab.address, &gameObject());
    createdItemButtons[itemName] = &button;

    StateManager& store = StateManager::RequiredInstance();
    auto& firstGet = store.ItemFirstGetStates;
    // An item gained during play opens its detail view by itself the first time only. The flag
    // must already exist in the table for such an item; a missing one is an error, not a "not
    // yet".
    if (def->isOpenDetailView && !isInitializing) {
        const auto flag = firstGet.find(itemName);
        if (flag == firstGet.end())
            throw std::out_of_range("ItemFirstGetStates has no flag for the item '" + itemName + "'");
        if (!flag->second) DoubleTapItemButton(itemName);
    }
    // Set after the test above, which needs the old value. Items added during the initial fill are
    // marked too, so they will not pop up later.
    firstGet[itemName] = true;
    store.SaveItemFirstGetStates();
}

void ItemPanelManager::RemoveItem(const std::string& itemName) {
    const auto it = createdItemButtons.find(itemName);
    if (it == createdItemButtons.end()) return;
    // The button object may already be destroyed; the map entry is erased either way, so the item
    // can be added again.
    if (Platform::GameObject* button = it->second.Get()) world().Destroy(*button);
    createdItemButtons.erase(it);
    // The selection and its frame stay together: only the selected item's own removal ends it.
    if (itemName == selectedItemName) selectedItemName.clear();
}

void ItemPanelManager::TapButton(const std::string& itemName, bool isSound) {
    if (isSound)
        if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->SEPlayOneShot(_clip);
    // With nothing selected, a tap on "Key" selects it and a second tap opens its detail view. A
    // tap on "Rod" then moves the selection but leaves "Key" as the detail item, which is the pair
    // ItemCombiner looks up.
    if (selectedItemName.empty() || selectedItemName != itemName)
        SingleTapItemButton(itemName);
    else
        DoubleTapItemButton(itemName);
}

// Throws when the item has no entry, when its object is gone or when the object carries no
// ItemButton, so callers can use the result unchecked.
ItemButton& ItemPanelManager::ButtonOf(const std::string& itemName) const {
    const auto it = createdItemButtons.find(itemName);
    Platform::GameObject* object = it == createdItemButtons.end() ? nullptr : it->second.Get();
    ItemButton* button = object ? object->GetComponent<ItemButton>() : nullptr;
    if (!button) throw std::out_of_range("the inventory has no button for the item '" + itemName + "'");
    return *button;
}

void ItemPanelManager::SingleTapItemButton(const std::string& itemName) {
    // The old frame goes off before the new one comes on, so one item at most looks selected.
    if (!selectedItemName.empty()) ButtonOf(selectedItemName).UnSelectItem();
    Log::Info("SingleTapItemButton : " + itemName);
    ButtonOf(itemName).SelectItem();
    selectedItemName = itemName;
}

void ItemPanelManager::DoubleTapItemButton(const std::string& itemName) {
    // A canvas that is already open is reused and only its picture changes, so close-ups do not
    // pile up.
    if (!world().FindWithTag(kItemDetailImageTag)) world().Instantiate(_itemDetailCanvasPrefab.address);
    detailItemName = itemName;
    // Looked up again because the canvas may have been created just above.
    Platform::GameObject* imageObject = world().FindWithTag(kItemDetailImageTag);
    Platform::Image* image = imageObject ? imageObject->GetComponent<Platform::Image>() : nullptr;
    if (!image) throw std::runtime_error("the item detail canvas has no image tagged \"ItemDetailImage\"");
    image->sprite = detailImages[itemName];
}

// ---------------------------------------------------------------- ItemButton

void ItemButton::OnCreated() { UnSelectItem(); }

void ItemButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        if (ItemPanelManager* panel = ItemPanelManager::Instance()) panel->TapButton(itemName, true);
    });
}

void ItemButton::SelectItem() {
    Log::Info("SelectItem: " + gameObject().Name());
    if (Platform::GameObject* frame = frameObj.Get()) frame->SetActive(true);
}

// Also run from OnCreated, so a new button starts with its frame hidden.
void ItemButton::UnSelectItem() {
    Log::Info("UnSelectItem: " + gameObject().Name());
    if (Platform::GameObject* frame = frameObj.Get()) frame->SetActive(false);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item
