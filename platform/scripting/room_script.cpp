/*
 * Connects a scene object to the Lua state its room's scripts share. Creation joins the state and
 * loads the handlers, enabling subscribes to script events, disabling unsubscribes, and
 * destruction releases the handlers. A component left without handlers ignores events.
 */
#include "platform/scripting/room_script.h"

#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Quillon::Platform {

// Without a slash, find returns npos and the whole address is the room.
std::string RoomScript::RoomOf(const std::string& address) { return address.substr(0, address.find('/')); }

std::shared_ptr<ScriptSandbox> RoomScriptStates::Of(const std::string& room) {
    // Held weakly, so the map does not keep a state alive: once the room's last holder lets go,
    // the next request fills the slot anew.
    std::weak_ptr<ScriptSandbox>& slot = rooms_[room];
    std::shared_ptr<ScriptSandbox> state = slot.lock();
    if (!state) {
        state = std::make_shared<ScriptSandbox>(room);
        slot = state;
    }
    return state;
}

void RoomScript::OnCreated() {
    if (!script) {
        Log::Error("RoomScript on '" + gameObject().Path() + "' names no script");
        return;
    }
    try {
        sandbox_ = RoomScriptStates::Current().Of(RoomOf(script->address));
    } catch (const std::exception& e) {
        Log::Error("Room script '" + script->address + "' failed to load: " + e.what());
        return;
    }
    handlers_ = sandbox_->Load(*script);
}

void RoomScript::OnEnabled() {
    if (!handlers_) return;
    GameObject* self = &gameObject();
    // The stream carries events for other objects too, so each one is checked against this object
    // before it is handled.
    subscription_ = world().ScriptEvents().Subscribe([this, self](const ScriptEvent& e) {
        if (e.target.Get() == self) Handle(e.name);
    });
}

void RoomScript::OnDisabled() { subscription_.Dispose(); }

void RoomScript::OnDestroyed() {
    subscription_.Dispose();
    // The handlers go back to the sandbox while it is still held; dropping the sandbox first could
    // destroy the state they belong to.
    if (handlers_) sandbox_->Release(*handlers_);
    handlers_.reset();
    sandbox_.reset();
}

bool RoomScript::Handle(const std::string& eventName) {
    if (!handlers_) return false;
    const std::shared_ptr<ScriptSandbox> keep = sandbox_;  // a handler may end this component's scene
    return keep->Call(*handlers_, eventName, gameObject()) == ScriptSandbox::CallResult::Done;
}

void RegisterScriptingComponents() {
    ComponentBuilder<RoomScript>("RoomScript", "Quillon.Platform.RoomScript").Field("script", &RoomScript::script).Register();
}

}  // namespace Quillon::Platform
