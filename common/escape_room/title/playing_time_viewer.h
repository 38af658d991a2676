// The clear scene's display of the time played in the room: the saved "<roomId>/PlayingTime" on
// the text label of its own object, as minutes and seconds ("12:05"), with hours once there are
// any ("1:02:05").
#pragma once

#include <string>

#include "platform/core/component.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Clear {

class PlayingTimeViewer : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Clear.PlayingTimeViewer";

    // Whole seconds, rounded down; a negative or non-finite time reads as 0.
    static std::string Format(float seconds);

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Clear
