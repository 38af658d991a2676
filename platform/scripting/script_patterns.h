// Internal to the scripting host: string.find, string.match, string.gmatch and string.gsub with
// Lua's pattern semantics, on a matcher that charges every step to the running call's budget.
// Lua's own matcher backtracks in C where the instruction hook never runs, so a pattern like
// "a*a*a*b" over a long string could hold the game for minutes.
#pragma once

struct lua_State;

namespace Quillon::Platform {

// Replaces the four pattern functions of the string library (and so the string methods) in `L`.
void InstallChargedPatterns(lua_State* L);

}  // namespace Quillon::Platform
