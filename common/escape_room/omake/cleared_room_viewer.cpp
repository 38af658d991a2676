/*
 * Reads the saved clear flag once at start, a missing one counting as not cleared, and switches
 * two lists of objects in opposite ways.
 */
#include "common/escape_room/omake/cleared_room_viewer.h"

#include "common/escape_room/scene_managers/clear_room.h"
#include "platform/core/game_object.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

void ClearedRoomViewer::OnStart() {
    const bool cleared = Platform::SaveStore::Current().Load<bool>(ClearRoom::ClearKey(), false);
    for (const Platform::ObjectRef& o : clearDisplayObjects)
        if (Platform::GameObject* g = o.Get()) g->SetActive(cleared);
    // Runs second, so an object named in both lists ends up inactive in a cleared room.
    for (const Platform::ObjectRef& o : clearHideObjects)
        if (Platform::GameObject* g = o.Get()) g->SetActive(!cleared);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
