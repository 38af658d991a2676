// What a room's title scene shows only once the room has been escaped (its bonus button, for
// one), and what it shows only before. The room content places the viewer and names the objects;
// the buttons themselves never look at the clear stamp. Decided once, before the first frame.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

class ClearedRoomViewer : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.ClearedRoomViewer";

    std::vector<Platform::ObjectRef> clearDisplayObjects;  // active only when "Clear/<roomId>" is true
    std::vector<Platform::ObjectRef> clearHideObjects;     // active only while it is not

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
