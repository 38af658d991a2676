// Combining two items of the inventory. With one item's detail view open the player selects a
// second item in the bar and taps the picture ("UseItem"): a recipe naming the two, in either
// order, writes its states. Items are derived from states, so those writes are what take the two
// items out of the bar and bring the new one in; the room content authors recipes, not code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/escape_room/state/state_name_dictionary.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/stream.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item {

class ItemCombiner : public Platform::Component {
public:
    struct CombineDef {
        std::string firstItemName;
        std::string secondItemName;
        Scripts::Tool::StateNameDictionary changeStateSets;  // written in list order
    };

    std::shared_ptr<const Platform::AudioClip> _combineClip;
    std::vector<CombineDef> combineList;
    // Played for a pair no recipe names, so the player hears the try was understood.
    std::shared_ptr<const Platform::AudioClip> _mismatchClip;

    ItemCombiner() = default;

    // Combines the item in the detail view with the selected one. False, with a log line, when
    // no second item is selected or no recipe names the pair.
    bool TryCombine();

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item
