#include "platform/scripting/script_sandbox.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/scripting/compiled_scripts.h"
#include "platform/scripting/lua_bridge.h"
#include "platform/scripting/lua_script.h"
#include "platform/scripting/platform_script_api.h"
#include "platform/scripting/script_patterns.h"

namespace Quillon::Platform {
namespace {

constexpr int64_t kHookInterval = 1000;
constexpr int kMaxDepth = 16;  // scripts that send events to scripts, synchronously
// Bytes allocated (or scanned in C) between two looks at the clock: about a tenth of a
// millisecond of memory traffic, and a look costs some tens of nanoseconds.
constexpr size_t kWorkBetweenClockLooks = 256u * 1024u;
constexpr const char* kBudgetExceeded = "instruction budget exceeded";

// Lua failed outside any protected call (out of memory while the host pushed a value). The state
// may be inconsistent afterwards, so the sandbox stops using it.
class ScriptPanic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of an error value, without running any of the script's metamethods.
std::string ErrorText(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, index, &len);
            return std::string(s, len);
        }
        case LUA_TNUMBER: return std::to_string(lua_tonumber(L, index));
        default: return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
    }
}

// An error text for the log: control characters escaped, and a position that the same frame
// prefixed over and over (each level of nested coroutines adds its own) shown once.
std::string ReadableScriptError(std::string_view error) {
    std::string out;
    std::string_view last;
    while (true) {
        // A position is "<address>:<line>: " with an address that has no spaces or colons.
        const size_t colon = error.find(':');
        if (colon == std::string_view::npos || colon == 0 || error.substr(0, colon).find(' ') != std::string_view::npos) break;
        size_t end = colon + 1;
        while (end < error.size() && error[end] >= '0' && error[end] <= '9') ++end;
        if (end == colon + 1 || error.substr(end, 2) != ": ") break;
        const std::string_view position = error.substr(0, end + 2);
        if (position != last) out += position;
        last = position;
        error.remove_prefix(position.size());
    }
    out += error;
    return Printable(out);
}

int Panic(lua_State* L) { throw ScriptPanic(ErrorText(L, -1)); }

void CountHook(lua_State* L, lua_Debug*) { ScriptSandbox::Of(L).OnCountHook(L); }

int64_t HookInterval(const ScriptLimits& limits) { return std::clamp<int64_t>(limits.instructionBudget, 1, kHookInterval); }

// xpcall's message handler runs inside the failing call; for a call aborted by the budget or the
// deadline that is inside the count hook, where Lua runs it with hooks off, so a script's handler
// could never be stopped. An aborted call's message is passed on untouched instead.
int GuardedMessageHandler(lua_State* L) {
    if (ScriptSandbox::Of(L).Aborted()) return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int Xpcall(lua_State* L) {
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, GuardedMessageHandler, 1);
    lua_replace(L, 2);
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

// The address of the script whose code called the running native function.
std::string CallerAddress(lua_State* L) {
    lua_Debug ar;
    if (lua_getstack(L, 1, &ar) && lua_getinfo(L, "S", &ar) && ar.source && ar.source[0] == '@') return ar.source + 1;
    return {};
}

// print: its arguments as tostring shows them, tab-separated, as one log line.
int Print(lua_State* L) {
    const int n = lua_gettop(L);
    std::string line;
    for (int i = 1; i <= n; ++i) {
        size_t len = 0;
        const char* s = luaL_tolstring(L, i, &len);
        if (i > 1) line += '\t';
        line.append(s, len);
        lua_pop(L, 1);
    }
    const std::string where = CallerAddress(L);
    Log::Info(where.empty() ? line : where + ": " + line);
    return 0;
}

// Compiling runs in C at some tens of nanoseconds a byte: a chunk counts as this many bytes of
// work per byte towards the next look at the deadline.
constexpr size_t kCompileWorkPerByte = 64;

// load, restricted to text chunks whatever mode the script asks for.
int LoadText(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING) ScriptSandbox::Of(L).NoteWork(L, lua_rawlen(L, 1) * kCompileWorkPerByte);
    const int n = std::max(lua_gettop(L), 3);
    lua_settop(L, n);
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

// collectgarbage, reduced to reading the memory in use.
int CollectGarbageCount(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "count") != 0)
        return luaL_error(L, "collectgarbage: only \"count\" is available to scripts");
    lua_pushnumber(L, lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0);
    return 1;
}

// setmetatable without finalizers: Lua runs __gc with the instruction hook switched off, so a
// finalizer could never be stopped.
int SetMetatableNoFinalizer(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "setmetatable: finalizers (__gc) are not available to scripts");
        lua_pop(L, 1);
    }
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

// Calls the wrapped library function (upvalue 1) with the current arguments.
int CallOriginal(lua_State* L) {
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

// Some library functions loop in C as often as an argument says, without allocating, where the
// instruction hook cannot see them: they are charged to the budget before they run.
void ChargeSpan(lua_State* L, lua_Integer first, lua_Integer last) {
    if (last >= first) ScriptSandbox::Of(L).Charge(L, static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(first) + 1);
}

// table.insert and table.remove walk the length the table reports (its __len).
int TableByLength(lua_State* L) {
    if (lua_type(L, 1) == LUA_TTABLE) ChargeSpan(L, 1, luaL_len(L, 1));
    return CallOriginal(L);
}

// table.sort compares about n log n times, in C when no comparison function is given.
int TableSort(lua_State* L) {
    if (lua_type(L, 1) == LUA_TTABLE) {
        const lua_Integer n = luaL_len(L, 1);
        lua_Integer rounds = 1;
        for (lua_Integer k = n; k > 1; k >>= 1) ++rounds;
        const auto length = static_cast<uint64_t>(n), perItem = static_cast<uint64_t>(rounds);
        if (n > 0) ScriptSandbox::Of(L).Charge(L, length > UINT64_MAX / perItem ? UINT64_MAX : length * perItem);
    }
    return CallOriginal(L);
}

int TableMove(lua_State* L) {
    ChargeSpan(L, luaL_checkinteger(L, 2), luaL_checkinteger(L, 3));
    return CallOriginal(L);
}

int TableConcat(lua_State* L) {
    if (lua_type(L, 1) == LUA_TTABLE) {
        const lua_Integer first = luaL_optinteger(L, 3, 1);
        const lua_Integer last = lua_isnoneornil(L, 4) ? luaL_len(L, 1) : luaL_checkinteger(L, 4);
        ChargeSpan(L, first, last);
    }
    return CallOriginal(L);
}

// string.rep of an empty string and separator would loop up to 2^63 times producing nothing.
int StringRep(lua_State* L) {
    size_t length = 0, separator = 0;
    luaL_checklstring(L, 1, &length);
    luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &separator);
    if (length + separator == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    return CallOriginal(L);
}

// Library functions that scan a whole string in C without allocating: the scan is noted as work,
// so that a loop over them meets the deadline.
int ScanningStringFunction(lua_State* L) {
    size_t length = 0;
    if (lua_type(L, 1) == LUA_TSTRING) lua_tolstring(L, 1, &length);
    ScriptSandbox::Of(L).NoteWork(L, length);
    return CallOriginal(L);
}

void ReplaceField(lua_State* L, const char* library, const char* name, lua_CFunction replacement) {
    lua_getglobal(L, library);
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, replacement, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void ReplaceGlobal(lua_State* L, const char* name, lua_CFunction replacement) {
    lua_getglobal(L, name);  // the original becomes the replacement's upvalue
    lua_pushcclosure(L, replacement, 1);
    lua_setglobal(L, name);
}

struct LoadArgs {
    const CompiledScript* compiled;
    std::string_view bytecode;
    const std::string* address;
    int chunk;  // the main function already in the state (a registry reference), or LUA_NOREF
    int reference = -1;
};

int LoadBody(lua_State* L) {
    auto* a = static_cast<LoadArgs*>(lua_touserdata(L, 1));
    if (!a->compiled->Compiles()) {
        lua_pushlstring(L, a->compiled->Error().data(), a->compiled->Error().size());
        return lua_error(L);
    }
    if (a->chunk != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, a->chunk);
    } else {
        // The only binary chunk a state ever loads: this program's own compilation of the text.
        const std::string chunkName = "@" + *a->address;
        if (luaL_loadbufferx(L, a->bytecode.data(), a->bytecode.size(), chunkName.c_str(), "b") != LUA_OK)
            return lua_error(L);
        lua_pushvalue(L, -1);
        a->chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    // A main chunk has no upvalue but the globals, so each run of it makes the script's locals
    // and handler table anew, as running a freshly loaded copy would.
    lua_call(L, 0, 1);
    if (!lua_istable(L, -1))
        return luaL_error(L, "the script returned %s instead of a table of handlers", luaL_typename(L, -1));
    a->reference = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

struct CallArgs {
    const ScriptHandlers* handlers;
    const std::string* handler;
    GameObject* target;
    bool found = false;
};

int CallBody(lua_State* L) {
    auto* a = static_cast<CallArgs*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, a->handlers->reference);
    lua_pushlstring(L, a->handler->data(), a->handler->size());
    if (lua_gettable(L, -2) == LUA_TNIL) return 0;
    a->found = true;
    std::string error;
    try {
        ScriptCall call(L, ScriptSandbox::Of(L));
        ScriptValue<GameObject*>::Push(call, a->target);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) return luaL_error(L, "%s", error.c_str());
    lua_call(L, 1, 0);
    return 0;
}

struct CompileArgs {
    std::string_view text;
    const std::string* address;
    std::string bytecode;
};

int AppendBytecode(lua_State*, const void* bytes, size_t size, void* bytecode) {
    static_cast<std::string*>(bytecode)->append(static_cast<const char*>(bytes), size);
    return 0;
}

int CompileBody(lua_State* L) {
    auto* a = static_cast<CompileArgs*>(lua_touserdata(L, 1));
    const std::string chunkName = "@" + *a->address;
    if (luaL_loadbufferx(L, a->text.data(), a->text.size(), chunkName.c_str(), "t") != LUA_OK) return lua_error(L);
    lua_dump(L, AppendBytecode, &a->bytecode, 0);  // with its line information
    return 0;
}

}  // namespace

ScriptSandbox::ScriptSandbox(std::string name, ScriptLimits limits) : name_(std::move(name)), limits_(limits) {
    memory_.cap = limits_.memoryCap;
    memory_.owner = this;
    RegisterPlatformScriptApi();
    L_ = lua_newstate(&ScriptSandbox::Allocate, &memory_);
    if (!L_) throw std::runtime_error("could not create a script state for " + name_);
    *static_cast<ScriptSandbox**>(lua_getextraspace(L_)) = this;
    lua_atpanic(L_, Panic);
    try {
        OpenLibraries();
        LuaBridge::InstallApi(L_);
    } catch (const ScriptPanic& e) {
        lua_close(L_);
        throw std::runtime_error("could not set up the script state for " + name_ + ": " + e.what());
    }
    lua_settop(L_, 0);
    lua_sethook(L_, CountHook, LUA_MASKCOUNT, static_cast<int>(HookInterval(limits_)));
}

// Scripts cannot have finalizers, so closing the state runs no script code.
ScriptSandbox::~ScriptSandbox() { lua_close(L_); }

ScriptSandbox& ScriptSandbox::Of(lua_State* L) { return **static_cast<ScriptSandbox**>(lua_getextraspace(L)); }

void* ScriptSandbox::Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* m = static_cast<Memory*>(ud);
    const size_t old = ptr ? oldSize : 0;  // for new blocks oldSize is a type tag
    if (newSize == 0) {
        std::free(ptr);
        m->used -= old;
        return nullptr;
    }
    if (newSize > old) {
        if (newSize - old > m->cap - std::min(m->cap, m->used)) return nullptr;
        if (m->owner && (m->workSinceClock += newSize) >= kWorkBetweenClockLooks) {
            m->workSinceClock = 0;
            if (!m->owner->WithinDeadline()) return nullptr;
        }
    }
    void* p = std::realloc(ptr, newSize);
    if (p) m->used = m->used - old + newSize;
    return p;
}

void ScriptSandbox::OpenLibraries() {
    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},         {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_TABLIBNAME, luaopen_table},   {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8},   {LUA_COLIBNAME, luaopen_coroutine}};
    for (const auto& lib : libraries) {
        luaL_requiref(L_, lib.name, lib.func, 1);
        lua_pop(L_, 1);
    }
    for (const char* removed : {"dofile", "loadfile"}) {
        lua_pushnil(L_);
        lua_setglobal(L_, removed);
    }
    ReplaceGlobal(L_, "load", LoadText);
    ReplaceGlobal(L_, "setmetatable", SetMetatableNoFinalizer);
    ReplaceGlobal(L_, "xpcall", Xpcall);
    ReplaceGlobal(L_, "tonumber", ScanningStringFunction);
    lua_pushcfunction(L_, CollectGarbageCount);
    lua_setglobal(L_, "collectgarbage");
    lua_pushcfunction(L_, Print);
    lua_setglobal(L_, "print");

    for (const char* name : {"insert", "remove"}) ReplaceField(L_, LUA_TABLIBNAME, name, TableByLength);
    ReplaceField(L_, LUA_TABLIBNAME, "sort", TableSort);
    ReplaceField(L_, LUA_TABLIBNAME, "move", TableMove);
    ReplaceField(L_, LUA_TABLIBNAME, "concat", TableConcat);
    ReplaceField(L_, LUA_STRLIBNAME, "rep", StringRep);
    for (const char* name : {"len", "offset", "codepoint"}) ReplaceField(L_, LUA_UTF8LIBNAME, name, ScanningStringFunction);
    InstallChargedPatterns(L_);

    // string.dump only makes binary chunks, which nothing here loads.
    lua_getglobal(L_, LUA_STRLIBNAME);
    lua_pushnil(L_);
    lua_setfield(L_, -2, "dump");
    lua_pop(L_, 1);

    // The string metatable is shared by every string; scripts may not read or replace it.
    lua_pushliteral(L_, "");
    lua_getmetatable(L_, -1);
    lua_pushboolean(L_, 0);
    lua_setfield(L_, -2, "__metatable");
    lua_pop(L_, 2);
}

void ScriptSandbox::BeginBudget() {
    remaining_ = limits_.instructionBudget;
    deadline_ = std::chrono::steady_clock::now() + limits_.deadline;
    memory_.workSinceClock = 0;
    aborted_ = false;
    abortMessage_.clear();
    lua_sethook(L_, CountHook, LUA_MASKCOUNT, static_cast<int>(HookInterval(limits_)));
}

std::string ScriptSandbox::DeadlineExceeded() const {
    return "deadline of " + std::to_string(limits_.deadline.count()) + " ms exceeded";
}

void ScriptSandbox::OnCountHook(lua_State* L) {
    if (!aborted_) {
        remaining_ -= lua_gethookcount(L);
        if (remaining_ <= 0) Abort(L, 0, kBudgetExceeded);  // inside a hook, level 0 is the running function
        if (std::chrono::steady_clock::now() >= deadline_) Abort(L, 0, DeadlineExceeded());
        if (lua_gethookcount(L) != HookInterval(limits_))  // a coroutine left from an earlier abort
            lua_sethook(L, CountHook, LUA_MASKCOUNT, static_cast<int>(HookInterval(limits_)));
        return;
    }
    Abort(L, 0, abortMessage_);
}

void ScriptSandbox::Charge(lua_State* L, uint64_t units) {
    if (aborted_) Abort(L, 1, abortMessage_);  // level 1 is the script function that called the library
    if (units >= static_cast<uint64_t>(remaining_)) Abort(L, 1, kBudgetExceeded);
    remaining_ -= static_cast<int64_t>(units);
    if (std::chrono::steady_clock::now() >= deadline_) Abort(L, 1, DeadlineExceeded());
}

void ScriptSandbox::NoteWork(lua_State* L, size_t bytes) {
    if (depth_ == 0 || (memory_.workSinceClock += bytes) < kWorkBetweenClockLooks) return;
    memory_.workSinceClock = 0;
    if (aborted_) Abort(L, 1, abortMessage_);
    if (std::chrono::steady_clock::now() >= deadline_) Abort(L, 1, DeadlineExceeded());
}

bool ScriptSandbox::WithinDeadline() {
    if (depth_ == 0) return true;
    if (aborted_) return false;
    if (std::chrono::steady_clock::now() < deadline_) return true;
    // The allocation that noticed may still go ahead: the next instruction of the main thread
    // raises with the script's position, and from now on large allocations fail.
    aborted_ = true;
    abortMessage_ = DeadlineExceeded();
    lua_sethook(L_, CountHook, LUA_MASKCOUNT, 1);
    return true;
}

void ScriptSandbox::Abort(lua_State* L, int level, const std::string& reason) {
    // From now on every instruction of every thread of this state raises again, so a pcall or a
    // coroutine that catches the error only returns to code that fails at its next instruction.
    lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
    if (L != L_) lua_sethook(L_, CountHook, LUA_MASKCOUNT, 1);
    // The first abort names where the call was stopped; later ones only repeat it.
    const bool first = !aborted_ || abortMessage_ == DeadlineExceeded();
    if (first) {
        luaL_where(L, level);
        lua_pushlstring(L, reason.data(), reason.size());
        lua_concat(L, 2);
        abortMessage_ = ErrorText(L, -1);
    } else {
        lua_pushlstring(L, abortMessage_.data(), abortMessage_.size());
    }
    aborted_ = true;
    lua_error(L);
    std::abort();  // lua_error does not return
}

bool ScriptSandbox::Protected(int (*body)(lua_State*), void* args, const std::string& address,
                              const std::string* handler) {
    const auto fail = [&](const std::string& error) {
        const std::string what = handler ? "failed in handler '" + *handler + "'" : "failed to load";
        Log::Error("Room script '" + address + "' " + what + ": " + ReadableScriptError(error));
        return false;
    };
    if (broken_) return fail("the script state of " + name_ + " is unusable after an earlier failure");
    if (depth_ >= kMaxDepth) return fail("script calls nest too deep");
    if (depth_ == 0) BeginBudget();
    ++depth_;
    int status = LUA_OK;
    std::string error;
    try {
        if (!lua_checkstack(L_, 4)) {
            status = LUA_ERRMEM;
            error = "not enough memory";
        } else {
            lua_pushcfunction(L_, body);
            lua_pushlightuserdata(L_, args);
            status = lua_pcall(L_, 1, 0, 0);
            if (status != LUA_OK) {
                error = ErrorText(L_, -1);
                lua_pop(L_, 1);
            }
        }
    } catch (const ScriptPanic& e) {
        broken_ = true;
        status = LUA_ERRRUN;
        error = e.what();
    }
    --depth_;
    // Userdata wait for their finalizers, which an emergency collection does not run; a full
    // collection between calls keeps them from filling the cap.
    if (depth_ == 0 && !broken_ && memory_.used > memory_.cap / 2) lua_gc(L_, LUA_GCCOLLECT);
    if (aborted_) {  // whatever the script made of the abort (swallowed it, ran out of memory)
        status = LUA_ERRRUN;
        error = abortMessage_;
    }
    if (status != LUA_OK) return fail(error);
    return true;
}

std::optional<ScriptHandlers> ScriptSandbox::Load(const LuaScript& script) {
    const std::shared_ptr<const CompiledScript> compiled = CompiledScripts::Of(script.address, script.text);
    const auto loaded = chunks_.find(compiled.get());
    const bool inState = loaded != chunks_.end() && !loaded->second.compiled.expired();
    LoadArgs args{compiled.get(), compiled->bytecode_, &script.address, inState ? loaded->second.reference : LUA_NOREF};
    const bool ok = Protected(LoadBody, &args, script.address, nullptr);
    if (!inState && args.chunk != LUA_NOREF && !broken_) {
        // Compilations that no one keeps any more (a script's text before a reload, or one made
        // without a run to keep it) will not be loaded again.
        std::erase_if(chunks_, [&](const auto& entry) {
            if (!entry.second.compiled.expired()) return false;
            luaL_unref(L_, LUA_REGISTRYINDEX, entry.second.reference);
            return true;
        });
        chunks_[compiled.get()] = {compiled, args.chunk};
    }
    if (!ok) {
        if (args.reference != -1) luaL_unref(L_, LUA_REGISTRYINDEX, args.reference);
        return std::nullopt;
    }
    return ScriptHandlers{args.reference, script.address};
}

void ScriptSandbox::Release(ScriptHandlers& handlers) {
    if (handlers.reference != -1 && !broken_) luaL_unref(L_, LUA_REGISTRYINDEX, handlers.reference);
    handlers.reference = -1;
}

ScriptSandbox::CallResult ScriptSandbox::Call(const ScriptHandlers& handlers, const std::string& handler,
                                              GameObject& target) {
    if (handlers.reference == -1) return CallResult::NoHandler;
    CallArgs args{&handlers, &handler, &target};
    const bool ok = Protected(CallBody, &args, handlers.address, &handler);
    if (!ok) return CallResult::Failed;
    return args.found ? CallResult::Done : CallResult::NoHandler;
}

std::vector<std::string> ScriptSandbox::HandlerNames(const ScriptHandlers& handlers) {
    std::vector<std::string> names;
    if (handlers.reference == -1 || broken_) return names;
    lua_rawgeti(L_, LUA_REGISTRYINDEX, handlers.reference);
    lua_pushnil(L_);
    while (lua_next(L_, -2) != 0) {
        // lua_tostring would turn a number key into a string in place and break the walk.
        if (lua_type(L_, -2) == LUA_TSTRING && lua_isfunction(L_, -1)) names.emplace_back(lua_tostring(L_, -2));
        lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const CompiledScript> ScriptSandbox::Compile(std::string_view text, const std::string& address) {
    Memory memory{0, ScriptLimits{}.memoryCap};
    lua_State* L = lua_newstate(&ScriptSandbox::Allocate, &memory);
    if (!L) return std::shared_ptr<const CompiledScript>(new CompiledScript({}, "not enough memory to compile the script"));
    CompileArgs args{text, &address, {}};
    lua_pushcfunction(L, CompileBody);
    lua_pushlightuserdata(L, &args);
    std::string error;
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        error = ErrorText(L, -1);
        if (error.empty()) error = "the script does not compile";
        args.bytecode.clear();
    }
    lua_close(L);
    return std::shared_ptr<const CompiledScript>(new CompiledScript(std::move(args.bytecode), std::move(error)));
}

std::optional<std::string> ScriptSandbox::CheckSyntax(std::string_view text, const std::string& address) {
    const std::shared_ptr<const CompiledScript> compiled = CompiledScripts::Of(address, text);
    if (compiled->Compiles()) return std::nullopt;
    return compiled->Error();
}

}  // namespace Quillon::Platform
