// Room script figures: one scripted event sent to an object whose handler writes one state.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "platform/core/world.h"
#include "platform/scripting/lua_script.h"
#include "platform/scripting/platform_script_api.h"
#include "platform/scripting/room_script.h"
#include "platform/scripting/script_api.h"

using namespace Quillon::Platform;

namespace {

// A keyed state table on a component, bound the way a manager's state table is.
struct States : Component {
    std::map<std::string, int, std::less<>> values;
};

void BM_ScriptEvent(benchmark::State& state) {
    RegisterPlatformScriptApi();
    ScriptClassBuilder<States>("States")
        .Indexer([](States& s, const std::string& key) { return s.values[key]; },
                 [](States& s, const std::string& key, int value) { s.values[key] = value; })
        .Register();
    World world;
    GameObject& object = world.CreateObject("Drawer");
    auto& states = object.AddComponent<States>();
    auto script = std::make_unique<RoomScript>();
    script->script = std::make_shared<LuaScript>(LuaScript{
        "bench/Scripts/Drawer", "return { OnClearMystery = function(obj) obj:GetComponent('States').DrawerOpen = 1 end }"});
    object.AddComponent(std::move(script));
    world.Tick(1.0 / 60);
    for (auto _ : state) world.SendScriptEvent(object, "OnClearMystery");
    if (states.values["DrawerOpen"] != 1) state.SkipWithError("the handler did not write the state");
}
BENCHMARK(BM_ScriptEvent);

}  // namespace
