// The record of a room's first clear: the room's content calls ClearRoom.Clear() in the main
// scene when the player escapes. The clear stamp "Clear/<roomId>" outlives resets; the clear time
// (the time played in the room, over all visits) is reported once per device, at the first clear.
#pragma once

#include <string>

#include "platform/core/component.h"

class ClearRoom : public Quillon::Platform::Component {
public:
    static constexpr const char* kFullTypeName = "ClearRoom";

    // "Clear/<roomId>" for the room being played.
    static std::string ClearKey();
    // Stamps the room as cleared; on the first clear also sends "clearRoomTime" with the
    // playing time of the main scene's manager.
    static void Clear();
    // Stamps the room as cleared without reporting anything.
    static void SaveClearFlag();
};
