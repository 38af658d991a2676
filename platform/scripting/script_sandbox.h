// One sandboxed Lua state: the state a loaded room's scripts share. Room scripts come from the
// content server, so they are untrusted code: the state holds only the base library (without file
// access, binary chunks or garbage-collector control), string, table, math, utf8 and coroutine,
// plus the bound native API. Every call runs under an instruction budget and a wall-clock deadline,
// and the state under a memory cap; a call that exceeds either is aborted in a way the script's own
// pcall cannot swallow. Failures are logged with the script's address and the handler, and the game
// goes on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

struct lua_State;

namespace Quillon::Platform {

struct LuaScript;
class CompiledScript;

struct ScriptLimits {
    // Lua VM instructions one handler call (or running a script's main chunk) may execute.
    int64_t instructionBudget = 1'000'000;
    // Bytes the whole state may hold.
    size_t memoryCap = 16u * 1024u * 1024u;
    // Wall-clock time one handler call may take: a library function can do megabytes of work in
    // one instruction, so the instruction budget alone does not keep a frame short.
    std::chrono::milliseconds deadline{50};
};

// A script's handler table held by the state; released with ScriptSandbox::Release.
struct ScriptHandlers {
    int reference = -1;
    std::string address;
};

class ScriptSandbox {
public:
    explicit ScriptSandbox(std::string name, ScriptLimits limits = {});
    ~ScriptSandbox();
    ScriptSandbox(const ScriptSandbox&) = delete;
    ScriptSandbox& operator=(const ScriptSandbox&) = delete;

    // The room (or other owner) the state belongs to, for log lines.
    const std::string& Name() const { return name_; }
    const ScriptLimits& Limits() const { return limits_; }

    // Runs the script's main chunk (compiled once per run, see compiled_scripts.h); it must return
    // a table of handlers. On failure (a runtime error, the budget, no table) the reason is logged
    // and nothing is returned.
    std::optional<ScriptHandlers> Load(const LuaScript& script);
    void Release(ScriptHandlers& handlers);

    enum class CallResult { Done, NoHandler, Failed };
    // Calls handler `handler` of `handlers` with `target` as its argument.
    CallResult Call(const ScriptHandlers& handlers, const std::string& handler, GameObject& target);

    // The names of the handlers a loaded script defines (its table's string keys whose values
    // are functions), sorted.
    std::vector<std::string> HandlerNames(const ScriptHandlers& handlers);

    size_t MemoryUsed() const { return memory_.used; }

    // Compiles `text` as a text chunk named `address` without running it (through the run's
    // compiled scripts, see compiled_scripts.h); the error message ("address:line: ...") if it does
    // not compile.
    static std::optional<std::string> CheckSyntax(std::string_view text, const std::string& address);
    // Compiles `text` now, in a state of its own; CompiledScripts keeps what this makes.
    static std::shared_ptr<const CompiledScript> Compile(std::string_view text, const std::string& address);

    // Internal, for the Lua side of the host.
    static ScriptSandbox& Of(lua_State* L);
    void OnCountHook(lua_State* L);
    // Charges `units` instructions' worth of work done in C; aborts the call when over budget or
    // past its deadline.
    void Charge(lua_State* L, uint64_t units);
    // Notes `bytes` of work a library function does in C without allocating; the deadline is
    // looked at whenever enough work has piled up.
    void NoteWork(lua_State* L, size_t bytes);
    bool Aborted() const { return aborted_; }

private:
    struct Memory {
        size_t used = 0;
        size_t cap = 0;
        ScriptSandbox* owner = nullptr;  // absent while only compiling
        size_t workSinceClock = 0;       // bytes allocated or noted since the deadline was looked at
    };
    // False once the running call is past its deadline (or aborted): allocations then fail.
    bool WithinDeadline();
    static void* Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize);
    void OpenLibraries();
    void BeginBudget();
    [[noreturn]] void Abort(lua_State* L, int whereLevel, const std::string& reason);
    std::string DeadlineExceeded() const;
    // Runs `body` (a C function taking `args` as light userdata) protected; logs failures of
    // `handler` (nullptr: of loading the script).
    bool Protected(int (*body)(lua_State*), void* args, const std::string& address, const std::string* handler);

    std::string name_;
    ScriptLimits limits_;
    Memory memory_;
    lua_State* L_ = nullptr;
    int64_t remaining_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    bool aborted_ = false;
    std::string abortMessage_;  // what the log line says of an aborted call
    bool broken_ = false;
    int depth_ = 0;
    // The main functions of the scripts this state has loaded, so that another instance of a
    // script runs its chunk again without loading it again.
    struct LoadedChunk {
        std::weak_ptr<const CompiledScript> compiled;
        int reference;  // in the registry
    };
    std::map<const CompiledScript*, LoadedChunk> chunks_;
};

}  // namespace Quillon::Platform
