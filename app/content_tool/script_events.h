// The events a room's scripts wait for against the events its objects can send: a handler no
// object ever calls is a misspelt event name or a leftover, and the room would silently do
// nothing where the author expects it to act.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/content_tool/room_validator.h"

namespace Quillon::ContentTool {

// The events the framework's components send to room scripts on their own objects: a tap, a
// puzzle's answer changing and being cleared, its clear sounds ending, an item used in the detail
// view.
const std::set<std::string>& FrameworkScriptEvents();

// Event names a script hands to ScriptEventTimer.WaitSecond or a TweenSetting start as a literal
// text: the events it has sent to itself or another object later.
std::set<std::string> EventsScriptSends(const std::string& scriptText);

// One fault per handler of each script under `room`/Scripts whose name is neither a framework
// event nor in `authoredEvents` (what the room's fields and scripts send). `rooms` is the folder
// the faults' file names are relative to.
std::vector<RoomFault> CheckScriptHandlers(const std::filesystem::path& room, const std::filesystem::path& rooms,
                                           const std::set<std::string>& authoredEvents);

}  // namespace Quillon::ContentTool
