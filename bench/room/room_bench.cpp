// The cost of the two things a player does most in a room: a tap on a room object whose state
// writes fan out to every object of the view watching them, and a move to the next view (the new
// view built and started, the old one destroyed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/heap_in_use.h"
#include "bench/room/allocation_count.h"
#include "common/audio/audio_manager.h"
#include "common/escape_room/move/move_handler.h"
#include "common/escape_room/move/register_move.h"
#include "common/escape_room/room_object/register_room_object.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/register_state.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/register_room_ui.h"
#include "common/input/input_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/host/run_builder.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/save/save_store.h"
#include "platform/scene2d/components2d.h"
#include "platform/scripting/room_script.h"

namespace {

using namespace Quillon;
namespace fs = std::filesystem;

constexpr int kObjectsPerView = 50;  // in the views of the tap benchmarks

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A 1x1 PNG: sprites only need a readable header here.
void WritePng(const fs::path& path) {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49,
        0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D, 0xB0,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
}

// One watching object: its sprite follows the four states the tapped object writes.
std::string Watcher(int i) {
    const float x = static_cast<float>(i % 10) * 0.8f - 3.6f;
    const float y = static_cast<float>(i / 10) - 2.0f;
    return R"({"name": "Object)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 0]},
      "components": [{"type": "SpriteRenderer", "sprite": "bench/A"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]},
        {"type": "ObjectBase", "canTouch": true, "ownState": "S)" + std::to_string(i) + R"(",
         "isChangeStates": true, "changeStateType": "IsInt", "maxStates": 1000000000,
         "isChangeExtraStates": true,
         "extraChangeStateSets": [{"key": "E1", "value": 1}, {"key": "E2", "value": 2}, {"key": "E3", "value": 3}],
         "setSpriteInfo": [{"stateSets": [{"stateName": "E1", "stateNum": 1}, {"stateName": "E2", "stateNum": 2}], "setSprite": "bench/A"},
                           {"stateSets": [{"stateName": "E3", "stateNum": 0}], "setSprite": "bench/B"},
                           {"stateSets": [], "setSprite": "bench/A"}],
         "observableStates": ["S0", "E1", "E2", "E3"],
         "rejudgeValidColliderStates": ["E3"]}]})";
}

// A room script the size of a sample room's: a table of handlers over a table of settings.
constexpr const char* kLeverScript = R"(-- Levers that open a panel when set in the right order.
local levers = {}

local ORDER = { "LeverA", "LeverC", "LeverB", "LeverD" }
local SOUNDS = { up = "bench/Audio/up", down = "bench/Audio/down", wrong = "bench/Audio/wrong" }

local function position(name)
    for i, lever in ipairs(ORDER) do
        if lever == name then return i end
    end
    return nil
end

function levers.OnPushed(object)
    local states = StateManager.Instance
    local at = position(object.name)
    if at == nil then return end
    if states:GetFromAllStates("LeverStep") + 1 == at then
        states:SetToAllStates("LeverStep", at)
        AudioManager.Instance:SEPlayOneShot(SOUNDS.up)
    else
        states:SetToAllStates("LeverStep", 0)
        AudioManager.Instance:SEPlayOneShot(SOUNDS.wrong)
    end
end

function levers.OnClearMystery(object)
    AudioManager.Instance:SEPlayOneShot(SOUNDS.down)
end

return levers
)";

// A view of `objects` watchers, the first `scripted` of which carry the lever script.
std::string View(const std::string& name, const std::string& next, int objects, int scripted = 0) {
    std::string children;
    for (int i = 0; i < objects; ++i) {
        std::string watcher = Watcher(i);
        if (i < scripted)
            watcher.insert(watcher.rfind("]}"), R"(, {"type": "RoomScript", "script": "bench/Scripts/Levers"})");
        children += (i ? ",\n" : "") + watcher;
    }
    children += R"(, {"name": "Exit", "components": [{"type": "MoveHandler", "isCallAnotherScript": true, "nextRoom": "bench/)" + next + R"("}]})";
    return R"({"name": ")" + name + R"(", "components": [{"type": "RoomBase", "moveMode": "None"}], "children": [)" + children + "]}";
}

std::string Scene(int objects) {
    std::string states = R"("E1", "E2", "E3")";
    for (int i = 0; i < objects; ++i) states += ", \"S" + std::to_string(i) + "\"";
    return R"({"objects": [
      {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "orthographicSize": 8}]},
      {"name": "InputManager", "components": [{"type": "InputManager", "_eventSystemObj": "#events"}],
       "children": [{"name": "EventSystem", "id": "events", "components": [{"type": "PointerEventDispatcher"}]}]},
      {"name": "AudioManager", "components": [{"type": "AudioManager", "BGMSource": "#bgm", "SESource": "#se"}],
       "children": [{"name": "BGM", "id": "bgm", "components": [{"type": "AudioSource", "output": "Music"}]},
                    {"name": "SE", "id": "se", "components": [{"type": "AudioSource"}]}]},
      {"name": "RoomManagers", "components": [{"type": "StateManager", "stateNameList": [)" + states + R"(]}]},
      {"name": "MovePanel", "components": [{"type": "MovePanel"}]},
      {"template": "bench/ViewA"}]})";
}

// A headless world with the bench room's main scene loaded and its first view started.
class BenchRoom {
public:
    explicit BenchRoom(int objectsPerView = kObjectsPerView, int scriptedPerView = 0)
        : host_(Platform::RunBuilder().DataFolder(dir_ / "data").ContentFolder(dir_).Build()) {
        Platform::RegisterScriptingComponents();
        Platform::RegisterScene2dComponents();
        Platform::RegisterInputComponents();
        Platform::RegisterAudioComponents();
        Common::Scripts::Input::RegisterInputComponents();
        Common::Scripts::Audio::RegisterAudioServiceComponents();
        Common::Scripts::EscapeRoom::State::RegisterStateComponents();
        Common::Scripts::EscapeRoom::RoomObject::RegisterRoomObjectComponents();
        Common::Scripts::EscapeRoom::Move::RegisterMoveComponents();
        Common::Scripts::EscapeRoom::UI::RegisterRoomUiComponents();
        WritePng(dir_ / "bench" / "A.png");
        WritePng(dir_ / "bench" / "B.png");
        Write(dir_ / "bench" / "Scripts" / "Levers.lua", kLeverScript);
        Write(dir_ / "bench" / "ViewA.json", View("ViewA", "ViewB", objectsPerView, scriptedPerView));
        Write(dir_ / "bench" / "ViewB.json", View("ViewB", "ViewA", objectsPerView, scriptedPerView));
        Write(dir_ / "bench" / "Scenes" / "Main.json", Scene(objectsPerView));
        GameManager::PlayingRoomId = "bench";
        if (!host_.LoadScene("bench/Scenes/Main")) throw std::runtime_error("the bench scene did not load");
        host_.Frames(2);
    }
    ~BenchRoom() { fs::remove_all(dir_); }

    Platform::HeadlessHost& host() { return host_; }

private:
    static fs::path MakeDir() {
        std::random_device rd;
        auto dir = fs::temp_directory_path() / ("room-bench-" + std::to_string(rd()));
        fs::create_directories(dir);
        return dir;
    }
    fs::path dir_ = MakeDir();
    Platform::HeadlessHost host_;
};

// One tap on an object that writes its own state and three extra states, each watched by every
// object of the view: the click as the pointer input delivers it to the object.
void BM_TapObject(benchmark::State& state) {
    BenchRoom room;
    Platform::HeadlessHost& host = room.host();
    auto* trigger = Platform::FindObjectByPath(host.world(), "ViewA/Object0")->GetComponent<Platform::PointerEventTrigger>();
    const Platform::PointerEventData click{};
    Platform::LogCapture quiet;  // the tap's own log lines
    for (auto _ : state) {
        trigger->Invoke(Platform::EventTriggerType::PointerClick, click);
        quiet.Clear();
    }
    if (Common::Scripts::EscapeRoom::State::StateManager::Instance()->AllStates["S0"] != static_cast<int>(state.iterations()))
        state.SkipWithError("taps were lost");
}
BENCHMARK(BM_TapObject)->Unit(benchmark::kMicrosecond);

// The same tap end to end: a press frame and a release frame through the pointer input, which
// adds the hit-testing of both contacts against the view's 50 hit areas.
void BM_TapObjectThroughPointer(benchmark::State& state) {
    BenchRoom room;
    Platform::HeadlessHost& host = room.host();
    const Platform::Vector2 point = host.ScreenPointOf("ViewA/Object0");
    Platform::LogCapture quiet;
    for (auto _ : state) {
        host.Tap(point);
        quiet.Clear();
    }
    if (Common::Scripts::EscapeRoom::State::StateManager::Instance()->AllStates["S0"] != static_cast<int>(state.iterations()))
        state.SkipWithError("taps were lost");
}
BENCHMARK(BM_TapObjectThroughPointer)->Unit(benchmark::kMicrosecond);

// A move: the next view of N objects created, the current one destroyed at the end of the
// frame, and the new view started in the frame after. Linear when 5,000 cost about ten times 500.
// `heap_per_object` is the heap in use, once both views were shown, divided by the view's objects;
// `allocations_per_object` the blocks one move asks the heap for, divided by the view's objects.
// Both views are moved to once first, so each move times building a view and not reading its
// template (which the content store keeps after the first read).
void BM_MoveView(benchmark::State& state) {
    BenchRoom room(static_cast<int>(state.range(0)));
    Platform::HeadlessHost& host = room.host();
    Platform::LogCapture quiet;
    bool onA = true;
    const auto move = [&] {
        Platform::GameObject* exit = Platform::FindObjectByPath(host.world(), onA ? "ViewA/Exit" : "ViewB/Exit");
        exit->GetComponent<Common::Scripts::EscapeRoom::Move::MoveHandler>()->MoveRoom();
        host.Frames(2);
        onA = !onA;
        quiet.Clear();
    };
    move();
    move();
    // The heap in use with one view shown and both read, per object of a view: what a view costs
    // in memory (its objects and the two templates), which decides whether a move stays in cache.
    state.counters["heap_per_object"] = static_cast<double>(Bench::HeapInUse()) / static_cast<double>(state.range(0));
    const long long allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) move();
    state.counters["allocations_per_object"] = static_cast<double>(Bench::AllocationCount() - allocationsBefore) /
                                               static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
    if (Common::Scripts::Input::InputManager::Instance()->IsLoadingRoom()) state.SkipWithError("the gate stayed closed");
}
BENCHMARK(BM_MoveView)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A move between two views of 50 objects, `range(0)` of which run a room script: each scripted
// object of the new view runs its script's main chunk in the room's script state.
void BM_MoveScriptedView(benchmark::State& state) {
    BenchRoom room(kObjectsPerView, static_cast<int>(state.range(0)));
    Platform::HeadlessHost& host = room.host();
    Platform::LogCapture quiet;
    bool onA = true;
    for (auto _ : state) {
        Platform::GameObject* exit = Platform::FindObjectByPath(host.world(), onA ? "ViewA/Exit" : "ViewB/Exit");
        exit->GetComponent<Common::Scripts::EscapeRoom::Move::MoveHandler>()->MoveRoom();
        host.Frames(2);
        onA = !onA;
        quiet.Clear();
    }
    if (Common::Scripts::Input::InputManager::Instance()->IsLoadingRoom()) state.SkipWithError("the gate stayed closed");
    if (quiet.Contains("Room script")) state.SkipWithError("a script failed to load");
}
BENCHMARK(BM_MoveScriptedView)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
