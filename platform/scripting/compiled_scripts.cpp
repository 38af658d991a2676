/*
 * Hands out compiled scripts, reusing the current run's earlier result where there is one.
 */
#include "platform/scripting/compiled_scripts.h"

#include "platform/scripting/script_sandbox.h"

namespace Quillon::Platform {

std::shared_ptr<const CompiledScript> CompiledScripts::Get(const std::string& address, std::string_view text) {
    // A reference into the map, so assigning to it stores the result. If Compile throws, the slot
    // stays null and the next Get tries again.
    auto& slot = compiled_[{address, std::string(text)}];
    if (!slot) slot = ScriptSandbox::Compile(text, address);
    return slot;
}

std::shared_ptr<const CompiledScript> CompiledScripts::Of(const std::string& address, std::string_view text) {
    if (CompiledScripts* run = CurrentIfAny()) return run->Get(address, text);
    return ScriptSandbox::Compile(text, address);
}

}  // namespace Quillon::Platform
