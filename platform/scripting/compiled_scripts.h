// Room scripts compiled once per run. Every instance of a scripted view runs its script's main
// chunk again in the room's sandbox (so each instance gets its own locals and handler table), but
// compiling the same text for each of them was a tenth of a room's exploration. The run keeps each
// text it compiled, keyed by the script's address and its whole text, so a hot reload that changes
// a script compiles the new text, and a sandbox loads the compiled chunk instead of the text.
//
// A compiled chunk is Lua bytecode, which Lua does not check: a crafted one can break out of any
// sandbox. So a CompiledScript is only ever made here, by compiling text (as text, never as a
// binary chunk) with this program's own compiler, and the only bytecode a sandbox loads is one of
// these. Scripts themselves still load text only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/run_service.h"

namespace Quillon::Platform {

// One script text compiled: its bytecode (with its line information, so errors name the same
// lines as the text), or the compiler's message ("address:line: ...") when it does not compile.
class CompiledScript {
public:
    bool Compiles() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    friend class ScriptSandbox;
    CompiledScript(std::string bytecode, std::string error) : bytecode_(std::move(bytecode)), error_(std::move(error)) {}

    std::string bytecode_;
    std::string error_;
};

class CompiledScripts : public RunService<CompiledScripts> {
public:
    static constexpr const char* kNoCurrent = "this run keeps no compiled room scripts";

    CompiledScripts() = default;

    // `text` compiled as the chunk named `address`: the run's earlier compilation of the same
    // address and text, or a new one.
    std::shared_ptr<const CompiledScript> Get(const std::string& address, std::string_view text);

    // Get of the current run's scripts; without a run (the content tool's checks) compiled now.
    static std::shared_ptr<const CompiledScript> Of(const std::string& address, std::string_view text);

    // How many different texts the run has compiled.
    size_t Size() const { return compiled_.size(); }

private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const CompiledScript>> compiled_;
};

}  // namespace Quillon::Platform
