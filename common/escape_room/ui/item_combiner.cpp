/*
 * Listens for "UseItem" and tries the item in the detail view together with the one selected in
 * the bar against the recipes. A match only plays a sound and writes states; the inventory follows
 * from its own subscriptions to those states.
 */
#include "common/escape_room/ui/item_combiner.h"

#include "common/audio/audio_manager.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/item_panel_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item {

void ItemCombiner::OnStart() {
    Platform::GameObject* self = &gameObject();
    world().ScriptEvents().Subscribe([this, self](const Platform::ScriptEvent& e) {
        // Subscribers share the world's event stream, hence the target test. ItemDetailPanel sends
        // "UseItem" with its own object as target, so this component has to sit on that same
        // object to hear the tap.
        if (e.target.Get() == self && e.name == "UseItem") TryCombine();
    }).AddTo(*this);
}

bool ItemCombiner::TryCombine() {
    ItemPanelManager& panel = ItemPanelManager::RequiredInstance();
    // Copies: the writes below take both items out of the bar, which clears the selection.
    const std::string shown = panel.detailItemName;
    const std::string selected = panel.selectedItemName;
    // Tapping an item's own picture is a plain use, left to the room script.
    if (selected.empty() || selected == shown) return false;
    // The first recipe that fits wins; a later one naming the same pair is not reached.
    for (const CombineDef& def : combineList) {
        const bool matches = (def.firstItemName == shown && def.secondItemName == selected) ||
                             (def.firstItemName == selected && def.secondItemName == shown);
        if (!matches) continue;
        Platform::Log::Info("CombineItem : " + shown + " + " + selected);
        if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->SEPlayOneShot(_combineClip);
        auto& states = State::StateManager::RequiredInstance().AllStates;
        // A write can rebuild the bar before the next pair is written, so the order of the list
        // matters.
        for (const auto& pair : def.changeStateSets) states[pair.Key()] = pair.Value();
        return true;
    }
    Platform::Log::Info("No combination: " + shown + " + " + selected);
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->SEPlayOneShot(_mismatchClip);
    return false;
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item
