// Room script figures: one scripted event sent to an object whose handler writes one room state.
#include <benchmark/benchmark.h>

#include <string>

#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/state_manager.h"
#include "common/scripting/common_script_api.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"
#include "platform/scripting/lua_script.h"
#include "platform/scripting/room_script.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::EscapeRoom::State::StateManager;

namespace {

// One scripted event while `range(0)` other scripted objects are in the scene.
void BM_ScriptEvent(benchmark::State& state) {
    Quillon::Common::Scripts::Scripting::RegisterCommonScriptApi();
    Quillon::Testing::TestWorld run;
    Quillon::GameManager::PlayingRoomId = "bench";
    World& world = run.world;
    // The names are filled in while the pointer is still held here: AddComponent takes ownership,
    // so later access goes through the `states` reference.
    auto manager = std::make_unique<StateManager>();
    manager->stateNameList = {"IsOpenDrawer", "IsClearClockMystery"};
    StateManager& states = static_cast<StateManager&>(world.CreateObject("StateManager").AddComponent(std::move(manager)));
    // One LuaScript is shared by the drawer and all the other objects, so each RoomScript points
    // at the same source text.
    const auto source = std::make_shared<LuaScript>(LuaScript{
        "bench/Scripts/Drawer",
        "return { OnClearMystery = function(obj) StateManager.Instance.AllStates['IsClearClockMystery'] = 1 end }"});
    const auto addScript = [&](GameObject& o) {
        auto script = std::make_unique<RoomScript>();
        script->script = source;
        o.AddComponent(std::move(script));
    };
    // With an argument of 50 this makes Other0 to Other49, and the drawer is the 51st scripted
    // object.
    for (int i = 0; i < state.range(0); ++i) addScript(world.CreateObject("Other" + std::to_string(i)));
    GameObject& drawer = world.CreateObject("Drawer");
    addScript(drawer);
    // One frame runs before the timed loop, which keeps first-tick work out of the figure.
    world.Tick(1.0 / 60);
    for (auto _ : state) world.SendScriptEvent(drawer, "OnClearMystery");
    // Each event stores the same 1, so this shows that the handler ran, whatever the iteration
    // count.
    if (std::as_const(states.AllStates)["IsClearClockMystery"] != 1) state.SkipWithError("the handler did not write the state");
}
// 0 times the drawer alone; comparing it with 50 shows what bystanders add to an event.
BENCHMARK(BM_ScriptEvent)->Arg(0)->Arg(50);

}  // namespace
