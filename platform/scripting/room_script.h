// The component that gives a scene object its room script. Its authored field `script` names a
// Lua script by address; the script returns a table of handlers, and a scripted custom event sent
// to the object calls the handler of that name with the object. Events without a handler are
// ignored. The scripts of one room share one sandboxed state, which lives as long as any of them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/run_service.h"
#include "platform/core/stream.h"
#include "platform/scripting/lua_script.h"
#include "platform/scripting/script_sandbox.h"

namespace Quillon::Platform {

class RoomScript : public Component {
public:
    RoomScript() = default;

    // Authored: the script's address (loaded and compile-checked with the content).
    std::shared_ptr<const LuaScript> script;

    // The room a script address belongs to: its first path segment ("room1/Scripts/Door").
    static std::string RoomOf(const std::string& address);

    // Calls the handler `eventName` with this object; false when there is none or it failed.
    bool Handle(const std::string& eventName);
    const std::shared_ptr<ScriptSandbox>& Sandbox() const { return sandbox_; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    std::shared_ptr<ScriptSandbox> sandbox_;
    std::optional<ScriptHandlers> handlers_;
    Subscription subscription_;
};

// The script state of each room while any of its scripts lives: a view's scripts join their
// room's state through it instead of a walk over the scenes for each of them.
class RoomScriptStates : public RunService<RoomScriptStates> {
public:
    static constexpr const char* kNoCurrent = "this run keeps no room script states";

    RoomScriptStates() = default;

    // The state of `room` that some script still holds, or a new one (throws when it cannot be
    // set up).
    std::shared_ptr<ScriptSandbox> Of(const std::string& room);

private:
    std::map<std::string, std::weak_ptr<ScriptSandbox>> rooms_;
};

// Registers RoomScript with the content loader.
void RegisterScriptingComponents();

}  // namespace Quillon::Platform
