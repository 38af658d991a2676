#include "platform/scripting/platform_script_api.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scripting/script_api.h"
#include "platform/scripting/script_sandbox.h"

namespace Quillon::Platform {
namespace {

// The first descendant of `root` (not itself) carrying `tag`, active or not: scripts look up
// parts of their own object to switch them on.
GameObject* FindChildWithTag(const GameObject& root, const std::string& tag) {
    GameObject* found = nullptr;
    for (size_t i = 0; i < root.ChildCount() && !found; ++i) {
        GameObject& child = root.Child(i);
        if (child.IsDestroyRequested()) continue;
        found = child.CompareTag(tag) ? &child : FindChildWithTag(child, tag);
    }
    return found;
}

int GetComponentByName(ScriptCall& call) {
    auto* self = static_cast<GameObject*>(call.Object(1, ScriptApi::Instance().Require(typeid(GameObject))));
    if (!self) throw ScriptError("argument 1: expected GameObject, got nil");
    const std::string type = call.String(2);
    const ScriptClass* cls = ScriptApi::Instance().Find(type);
    if (!cls || !cls->findOn) throw ScriptError("no component type '" + type + "' is available to scripts");
    ScriptValue<Component*>::Push(call, cls->findOn(*self));
    return 1;
}

// Room scripts are downloaded content: one may replace the scene only with a scene of its own
// room (its clear scene), never the app's or another room's, which the release rules guard.
int LoadOwnRoomScene(ScriptCall& call) {
    const std::string address = call.String(1);
    const std::string& room = call.Sandbox().Name();
    if (address.rfind(room + "/", 0) != 0)
        throw ScriptError("a room script may only load scenes of its own room ('" + room + "/...'), not '" + address + "'");
    World::Current().LoadScene(address);
    return 0;
}

}  // namespace

void RegisterPlatformScriptApi() {
    if (ScriptApi::Instance().Find(typeid(GameObject))) return;

    ScriptClassBuilder<GameObject>("GameObject")
        .Property("name", [](GameObject& o) { return o.Name(); })
        .Property("tag", [](GameObject& o) { return o.Tag(); })
        .Property("activeSelf", [](GameObject& o) { return o.ActiveSelf(); })
        .Property("activeInHierarchy", [](GameObject& o) { return o.ActiveInHierarchy(); })
        .Property("instanceId", [](GameObject& o) { return o.InstanceId(); })
        .Property("parent", [](GameObject& o) { return o.Parent(); })
        .Method("SetActive", [](GameObject& o, bool active) { o.SetActive(active); })
        .Method("Find", [](GameObject& o, const std::string& path) { return o.Find(path); })
        .Method("FindWithTag", [](GameObject& o, const std::string& tag) { return FindChildWithTag(o, tag); })
        .Method("CompareTag", [](GameObject& o, const std::string& tag) { return o.CompareTag(tag); })
        .RawMethod("GetComponent", GetComponentByName)
        .Register();

    ScriptClassBuilder<Component>("Component")
        .Property(
            "enabled", [](Component& c) { return c.Enabled(); }, [](Component& c, bool on) { c.SetEnabled(on); })
        .Property("gameObject", [](Component& c) { return &c.gameObject(); })
        .Register();

    ScriptLibraryBuilder("Scene")
        .Function("Find", [](const std::string& name) { return World::Current().FindByName(name); })
        .Function("FindWithTag", [](const std::string& tag) { return World::Current().FindWithTag(tag); })
        .Function("FindGameObjectsWithTag",
                  [](const std::string& tag) { return World::Current().FindGameObjectsWithTag(tag); })
        // Replaces the current scene at the end of the frame; a failure is logged by the world.
        .RawFunction("Load", LoadOwnRoomScene)
        .Register();

    ScriptLibraryBuilder("Log")
        .Function("Info", [](const std::string& line) { Log::Info(line); })
        .Function("Warning", [](const std::string& line) { Log::Warning(line); })
        .Function("Error", [](const std::string& line) { Log::Error(line); })
        .Register();
}

}  // namespace Quillon::Platform
