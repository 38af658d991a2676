// Room scripts playing the test room: a puzzle's clear answered by its script, the detail view's
// item use, and a scripted tap that asks the tap conditions itself.
#include <gtest/gtest.h>

#include "common/escape_room/move/move_handler.h"
#include "common/escape_room/room_object/object_base.h"
#include "common/scripting/common_script_api.h"
#include "platform/scripting/lua_script.h"
#include "platform/scripting/room_script.h"
#include "tests/common/escape_room/room_fixture.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::EscapeRoom::Move::MoveHandler;
using Quillon::Common::Scripts::EscapeRoom::RoomObject::ObjectBase;

namespace {

// Fixture for rooms driven by Lua. Each test attaches its script through GiveScript after SetUp
// has run, then plays the room by taps and by letting time pass, and reads the outcome from
// states, views and the log.
class RoomScriptPlay : public Quillon::Testing::RoomPlay {
protected:
    void SetUp() override {
        // Both registrations come before the base SetUp, so they are in place for whatever that
        // sets up.
        Quillon::Common::Scripts::Scripting::RegisterCommonScriptApi();
        RegisterScriptingComponents();
        RoomPlay::SetUp();
    }

    // Gives the object at `path` the room script `text`, stored as test_room/Scripts/<name>.
    void GiveScript(const std::string& path, const std::string& name, const std::string& text) {
        // The content is stored with the .lua ending but loaded by its address without it, and it
        // has to be written before LoadAsset asks for it.
        tw.WriteContent("test_room/Scripts/" + name + ".lua", text);
        auto script = std::make_unique<RoomScript>();
        // The asset is set while the component is still loose, so the script is there from the
        // moment the component joins its object.
        script->script = tw.content.LoadAsset<LuaScript>("test_room/Scripts/" + name);
        Find(path).AddComponent(std::move(script));
    }
};

// Each tap reaches OnChangeUserAnswer with the tapped button already in userAnswer, and the third
// one also clears the puzzle.
TEST_F(RoomScriptPlay, PuzzleClearWritesItsStatePlaysTheClipsAndMovesToAnotherView) {
    MoveTo("Left", "Wall2");
    auto move = std::make_unique<MoveHandler>();
    // OnFinishedClip fetches this handler from the script's own object, so it has to sit on
    // Wall2/Order with its target view set.
    move->nextRoom.address = "test_room/Views/CloseUp";
    Find("Wall2/Order").AddComponent(std::move(move));
    GiveScript("Wall2/Order", "Order", R"(
        return {
            OnChangeUserAnswer = function(obj)
                Log.Info("answer " .. table.concat(obj:GetComponent("ChoosingMysteryBase").userAnswer, ","))
            end,
            OnClearMystery = function(obj)
                StateManager.Instance:SetToAllStates("IsClearOrder", 1)
                obj:GetComponent("ChoosingMysteryBase"):ContinuousPlayback(obj)
            end,
            OnFinishedClip = function(obj) obj:GetComponent("MoveHandler"):MoveRoom() end,
        })");
    for (const char* b : {"Wall2/ButtonA", "Wall2/ButtonB", "Wall2/ButtonC"}) Tap(b);
    ExpectInOrder({"answer ButtonA", "answer ButtonA,ButtonB", "answer ButtonA,ButtonB,ButtonC"});
    // At this point the clear has written its state and the clip is sounding, but the view must
    // not have changed: the move waits for OnFinishedClip.
    Seconds(0.6);
    EXPECT_EQ(State("IsClearOrder"), 1);
    EXPECT_TRUE(IsSounding("test_room/Audio/Clear1"));
    EXPECT_EQ(CurrentView(), "Wall2");
    Seconds(1.0);
    EXPECT_EQ(EventsNamed("OnFinishedClip"), (std::vector<std::string>{"Order"}));
    // MoveRoom was called from the clip's event; the new view is checked two frames later.
    Frames(2);
    EXPECT_EQ(CurrentView(), "CloseUp");
    EXPECT_FALSE(log.Contains("failed in handler")) << ::testing::PrintToString(log.Texts());
}

TEST_F(RoomScriptPlay, ItemUseReadsTheItemInTheDetailView) {
    SetState("IsGetKey", 1);
    Seconds(0.5);  // the canvas's showing tweens hold input while they run
    GiveScript("ItemDetailCanvas/Body/DetailImage", "Detail", R"(
        return {
            UseItem = function(obj)
                local items = ItemPanelManager.Instance
                Log.Info("using " .. items.detailItemName .. " with '" .. items.selectedItemName .. "' selected")
                if items.detailItemName == "Key" then items:AddItem("Coin") end
            end,
        })");
    TapUi("ItemDetailCanvas/Body/DetailImage");
    // The expected name is read from the panel, so the test does not depend on which item is
    // selected. The quotes in the message keep an empty name visible.
    EXPECT_TRUE(log.Contains("using Key with '" + Panel().selectedItemName + "' selected"))
        << ::testing::PrintToString(log.Texts());
    // Coin is added only in the branch for Key, so its place behind Key also shows that the script
    // read the right detail item.
    EXPECT_EQ(BarOrder(), (std::vector<std::string>{"Key", "Coin"}));
}

TEST_F(RoomScriptPlay, ScriptedTapAsksTheTapConditions) {
    MoveTo("Left", "Wall2");
    GiveScript("Wall2/Scripted", "Scripted", R"(
        return {
            OnPushed = function(obj)
                if obj:GetComponent("ObjectBase"):IsValidTouch() then
                    StateManager.Instance.AllStates["LightOn"] = 1
                else
                    Log.Info("refused")
                end
            end,
        })");
    Tap("Wall2/Scripted");  // an empty allowing list never holds
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_EQ(State("LightOn"), 0);
    // Nothing but this flag differs between the two taps. With it off, IsValidTouch no longer asks
    // for a state, and the script takes the branch that writes LightOn.
    Find("Wall2/Scripted").GetComponent<ObjectBase>()->needStateForTouch = false;
    Tap("Wall2/Scripted");
    // The script wrote by indexing AllStates, and the value is read back here from the C++ side.
    EXPECT_EQ(State("LightOn"), 1);
}

}  // namespace
