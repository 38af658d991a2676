// The sandbox's pattern functions give what Lua's own give, results and errors alike: each case
// runs in the sandbox and in a plain Lua state and the two answers are compared.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "platform/core/log.h"
#include "platform/scripting/lua_script.h"
#include "platform/scripting/platform_script_api.h"
#include "platform/scripting/script_sandbox.h"
#include "platform/core/world.h"

using namespace Quillon::Platform;

namespace {

// `emit` receives the case's results joined by commas, or "error: <message>".
const char* kShow = R"(
local function show(...)
    local t = table.pack(...)
    for i = 1, t.n do t[i] = tostring(t[i]) end
    return table.concat(t, ",")
end
local function collect(iterator)
    local out = {}
    for a, b in iterator do out[#out + 1] = b and (a .. "=" .. b) or a end
    return table.concat(out, "|")
end
)";

std::string CaseChunk(const std::string& expression) {
    return std::string(kShow) + "local ok, r = pcall(function() return show(" + expression +
           ") end)\nemit(ok and r or ('error: ' .. tostring(r)))";
}

std::string InPlainLua(const std::string& expression) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // This stays as the answer if the chunk ends without calling emit, so a silent chunk cannot
    // pass for an empty result.
    std::string result = "(nothing)";
    // The address of result becomes upvalue 1 of emit, which lets a lambda without captures write
    // to it. The state is closed before result goes out of scope, so the pointer does not dangle.
    lua_pushlightuserdata(L, &result);
    lua_pushcclosure(
        L,
        [](lua_State* S) {
            // Taking the length keeps zero bytes in the answer, as when "%c" matches the middle of
            // "a\0b".
            size_t length = 0;
            const char* text = luaL_checklstring(S, 1, &length);
            *static_cast<std::string*>(lua_touserdata(S, lua_upvalueindex(1))) = std::string(text, length);
            return 0;
        },
        1);
    lua_setglobal(L, "emit");
    const std::string chunk = CaseChunk(expression);
    // The chunk is called only if it loaded, and either failure leaves its message on top of the
    // stack. That message is copied into result before lua_close frees it.
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=case") != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK)
        result = std::string("(did not run: ") + lua_tostring(L, -1) + ")";
    lua_close(L);
    return result;
}

std::string InSandbox(const std::string& expression, World& world) {
    RegisterPlatformScriptApi();
    // A sandbox and a log capture of its own for each case keep globals and lines of an earlier
    // case out of this one.
    ScriptSandbox sandbox("test");
    LogCapture log;
    // On one line with the case's first (empty) line, so that error positions agree.
    const LuaScript script{"case", "emit = function(s) Log.Info(s) end return { Run = function(obj) " + CaseChunk(expression) +
                                       "\nend }"};
    auto handlers = sandbox.Load(script);
    if (!handlers) return "(did not load)";
    GameObject& target = world.CreateObject("Target");
    // The answer travels back as a log line, so exactly one is required. None, or a second one,
    // gives a text that plain Lua does not produce, and the comparison fails.
    if (sandbox.Call(*handlers, "Run", target) != ScriptSandbox::CallResult::Done || log.Texts().size() != 1)
        return "(did not run: " + ::testing::PrintToString(log.Texts()) + ")";
    return log.Texts()[0];
}

TEST(ScriptPatterns, MatchWhatLuaMatches) {
    // The ~ in the raw string delimiters lets the expressions contain )" themselves. Escapes such
    // as \0 reach Lua undecoded and are read by its own parser. As an example of an answer,
    // gsub("%w", "%0%0") on "abc" gives "aabbcc,3": the new string and the number of replacements.
    const char* cases[] = {
        // find: plain, patterns, anchors, start positions
        R"~(("hello world"):find("o w"))~", R"~(("hello"):find("l+"))~", R"~(("hello"):find("^h(.)"))~",
        R"~(("hello"):find("^e"))~", R"~(("abc"):find("b", -1))~", R"~(("abc"):find("b", -10))~", R"~(("abc"):find("", 10))~",
        R"~(("abc"):find("", 4))~", R"~(("a.b"):find(".", 1, true))~", R"~(("a+b"):find("+", 1, true))~",
        R"~(("a\0b"):find("\0", 1, true))~", R"~(("abc"):find("c$"))~", R"~(("a$b"):find("$b"))~", R"~(("hello"):find("()ll()"))~",
        // match: classes, sets, captures, balance, frontier, back references
        R"~(("key = value"):match("(%w+)%s*=%s*(%w+)"))~", R"~(("  x"):match("^%s*()"))~",
        R"~(("THE (quick) fox"):match("%((%a+)%)"))~", R"~(("f(a(b)c)d"):match("%b()"))~", R"~(("f(a(b"):match("%b()"))~",
        R"~(("THE END"):match("%f[%a]%a+", 2))~", R"~(("hello hello"):match("(h%a+) %1"))~", R"~(("a-b"):match("[a%-]+"))~",
        R"~(("]x"):match("[]]"))~", R"~(("^x"):match("[%^x]+"))~", R"~(("x^"):match("[^%^]+"))~", R"~(("2024-01-05"):match("(%d+)-(%d+)-(%d+)"))~",
        R"~(("aaab"):match("a-b"))~", R"~(("aaa"):match("a-b"))~", R"~((""):match("x*"))~", R"~(("hello"):match(".-l"))~",
        R"~(("a\0b"):match("%c"))~", R"~(("A1_ b"):match("[%w_]+"))~", R"~(("x9"):match("%D%d"))~", R"~(("abc"):match("a?b?c?d?"))~",
        R"~(("zzz"):match("[a-y]"))~", R"~(("m"):match("[a-y]"))~", R"~(("a.b"):match("%.(.)"))~", R"~(("abc"):match("((a)(b))"))~",
        // gmatch: captures, empty matches, start position, '^' as a plain character
        R"~(collect(("a=1, b=2"):gmatch("(%w+)=(%w+)")))~", R"~(collect(("abc"):gmatch("")))~",
        R"~(collect(("hello world"):gmatch("%a+", 3)))~", R"~(collect(("aaa"):gmatch("a*")))~", R"~(collect(("^a^a"):gmatch("^a")))~",
        // gsub: string, table and function replacements, limits, anchors, empty matches
        R"~(("hello world"):gsub("o", "0"))~", R"~(("hello"):gsub("", "-"))~", R"~(("abc"):gsub("%w", "%0%0"))~",
        R"~(("abc"):gsub("%w", "%%"))~", R"~(("hello world"):gsub("(%w+)", "<%1>"))~", R"~(("abc"):gsub("%w", {a = "1", b = false}))~",
        R"~(("abc"):gsub("%w", function(c) if c ~= "b" then return c:upper() end end))~", R"~(("abc"):gsub("%w", "x", 2))~",
        R"~(("abc"):gsub("^a", "x"))~", R"~(("aaa"):gsub("a*", "-"))~", R"~(("x"):gsub("x", 5))~", R"~(("abc"):gsub("(b)", "%1%1"))~",
        R"~(("abc"):gsub("()", "%1"))~", R"~(("hello"):gsub("l", {l = 7}))~",
        // errors
        R"~(("a"):find("%"))~", R"~(("a"):find("[a"))~", R"~(("a"):find("(a"))~", R"~(("a"):find("a)"))~", R"~(("a"):find("%1"))~",
        R"~(("a"):find("%b"))~", R"~(("a"):find("%fa"))~", R"~(("a"):find(string.rep("(", 40)))~", R"~(("abc"):gsub("%w", "%2"))~",
        R"~(("abc"):gsub("b", "%x"))~", R"~(("abc"):gsub("b", "%"))~", R"~(("abc"):gsub("%w", {a = true}))~", R"~(("abc"):gsub("%w"))~",
        R"~(("a"):match(string.rep("a?", 300) .. string.rep("a", 300)))~",
    };
    World world;
    // Plain Lua supplies the expected side, so no results are written down here. EXPECT lets the
    // remaining cases run after a mismatch, and the expression is printed to tell which one
    // differed.
    for (const char* expression : cases) EXPECT_EQ(InSandbox(expression, world), InPlainLua(expression)) << expression;
}

}  // namespace
