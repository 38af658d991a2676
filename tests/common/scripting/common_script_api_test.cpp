// The framework operations room scripts call, exercised from real Lua through real scenes.
#include <gtest/gtest.h>

#include "common/input/input_manager.h"
#include "common/scripting/common_script_api.h"
#include "platform/core/log.h"
#include "platform/device/headless_device.h"
#include "platform/scripting/room_script.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::Input::InputManager;
using Quillon::Testing::TestWorld;

namespace {

class CommonScriptApiTest : public ::testing::Test {
protected:
    CommonScriptApiTest() {
        Quillon::Common::Scripts::Scripting::RegisterCommonScriptApi();
        RegisterScriptingComponents();
        Quillon::Common::Scripts::Input::RegisterInputComponents();
        device.MakeCurrent();
    }

    // Loads a scene with the input gate and an object "Door" whose room script is `scriptText`.
    GameObject& LoadDoor(const std::string& scriptText) {
        t.WriteContent("room1/Scripts/Door.lua", scriptText);
        t.WriteContent("room1/Scenes/Main.json", R"({"objects": [
            {"name": "InputManager", "components": [{"type": "InputManager", "_eventSystemObj": "#events"}],
             "children": [{"name": "EventSystem", "id": "events"}]},
            {"name": "Door", "components": [{"type": "RoomScript", "script": "room1/Scripts/Door"}]}]})");
        t.world.LoadScene("room1/Scenes/Main");
        t.Frames(1);
        return *t.world.FindByName("Door");
    }

    TestWorld t;
    HeadlessDevice device{t.dataDir.Path()};
    LogCapture log;
};

TEST_F(CommonScriptApiTest, ScriptsReadAndHoldTheInputGate) {
    GameObject& door = LoadDoor(R"(
        return {
            OnPushed = function(obj)
                local input = InputManager.Instance
                input.IsAnimating = true
                Log.Info(tostring(input.IsAnimating) .. " " .. tostring(input.IsLoadingScene))
            end,
            OnFinishedClip = function(obj) InputManager.Instance.IsAnimating = false end,
        })");
    t.world.SendScriptEvent(door, "OnPushed");
    EXPECT_TRUE(log.Contains("true false")) << ::testing::PrintToString(log.Texts());
    EXPECT_FALSE(InputManager::Instance()->CanInput());
    EXPECT_FALSE(t.world.FindByName("InputManager")->Find("EventSystem")->ActiveSelf());
    t.world.SendScriptEvent(door, "OnFinishedClip");
    EXPECT_TRUE(InputManager::Instance()->CanInput());
}

TEST_F(CommonScriptApiTest, DelayedEventArrivesAfterTheWait) {
    GameObject& door = LoadDoor(R"(
        return {
            OnPushed = function(obj) ScriptEventTimer.WaitSecond("OnFinishedClip", obj, 0.5, obj) end,
            OnFinishedClip = function(obj) Log.Info("clip finished") end,
        })");
    t.world.SendScriptEvent(door, "OnPushed");
    t.Seconds(0.4);
    EXPECT_FALSE(log.Contains("clip finished"));
    t.Seconds(0.2);
    EXPECT_EQ(log.Count("clip finished"), 1);
}

}  // namespace
