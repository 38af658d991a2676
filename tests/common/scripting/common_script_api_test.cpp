// The framework operations room scripts call, exercised from real Lua through real scenes.
#include <gtest/gtest.h>

#include "common/escape_room/menu/how_to_canvas.h"
#include "common/escape_room/menu/register_menu.h"
#include "common/escape_room/mystery/register_mystery.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/register_state.h"
#include "common/escape_room/state/state_manager.h"
#include "common/input/input_manager.h"
#include "common/scripting/common_script_api.h"
#include "common/tween/tween_setting.h"
#include "platform/scene2d/components2d.h"
#include "platform/core/log.h"
#include "platform/device/headless_device.h"
#include "platform/scripting/room_script.h"
#include "tests/common/audio/audio_fixture.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::EscapeRoom::State::StateManager;
using Quillon::Common::Scripts::Input::InputManager;
using Quillon::Testing::TestWorld;

namespace {

// Runs Lua room scripts inside loaded scenes and sends them events, then checks the effect on the
// C++ side or in the log. LoadDoor builds a scene with the state store, the input gate and one
// object carrying the script; extra components and children are passed in as JSON text. Tests with
// tweens or timers then advance the world's clock in steps around the expected moment. The sound
// tests at the end use their own fixture, since they need an audio manager in place of this scene.
class CommonScriptApiTest : public ::testing::Test {
protected:
    CommonScriptApiTest() {
        // Everything is registered before any scene is loaded, because the scene text names
        // component types and the scripts name API tables.
        Quillon::Common::Scripts::Scripting::RegisterCommonScriptApi();
        RegisterScriptingComponents();
        Quillon::Common::Scripts::Input::RegisterInputComponents();
        Quillon::Common::Scripts::EscapeRoom::State::RegisterStateComponents();
        Quillon::Common::Scripts::Tween::RegisterTweenComponents();
        Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu::RegisterMenuComponents();
        Quillon::Common::Scripts::EscapeRoom::Mystery::MysteryBase::RegisterMysteryComponents();
        RegisterScene2dComponents();
        // The room id becomes the prefix of what the room saves, as in "room1/AllStates" and
        // "room1/doWatchHowto", so it has to be set before the scripts save anything.
        Quillon::GameManager::PlayingRoomId = "room1";
    }

    // Loads a scene with the room's state store, the input gate and an object "Door" whose room
    // script is `scriptText`.
    GameObject& LoadDoor(const std::string& scriptText, const std::string& doorComponents = "",
                         const std::string& doorChildren = "[]") {
        // Written before the scene is loaded, which refers to it by path without the .lua ending.
        t.WriteContent("room1/Scripts/Door.lua", scriptText);
        // The pieces are pasted in as text: doorComponents stands before the RoomScript entry, so
        // when given it must end in a comma, and doorChildren must be a complete JSON array. The
        // "events" object has no dispatcher component; the gate only switches the object's active
        // flag, so an empty object is enough.
        t.WriteContent("room1/Scenes/Main.json", R"({"objects": [
            {"name": "StateManager", "components": [{"type": "StateManager",
                "stateNameList": ["IsClearClockMystery", "ClockHour"], "itemNameList": []}]},
            {"name": "InputManager", "components": [{"type": "InputManager", "_eventSystemObj": "#events"}],
             "children": [{"name": "EventSystem", "id": "events"}]},
            {"name": "Door", "components": [)" + doorComponents + R"({"type": "RoomScript", "script": "room1/Scripts/Door"}],
             "children": )" + doorChildren + "}]}");
        t.world.LoadScene("room1/Scenes/Main");
        // Gives the new objects a frame to start before a test sends the first event.
        t.Frames(1);
        return *t.world.FindByName("Door");
    }

    TestWorld t;
    // As a member it captures from before the scene loads. The script tests rely on it, because an
    // error in a handler is logged and does not reach the C++ caller.
    LogCapture log;
};

TEST_F(CommonScriptApiTest, ScriptsReadAndWriteRoomStatesWithNotification) {
    GameObject& door = LoadDoor(R"(
        return {
            OnClearMystery = function(obj)
                local states = StateManager.Instance.AllStates
                states["IsClearClockMystery"] = 1
                StateManager.Instance:SetToAllStates("ClockHour", states.ClockHour + 7)
                Log.Info("hour " .. StateManager.Instance.AllStates["ClockHour"] .. " " ..
                         tostring(states:ContainsKey("Nothing")))
                StateManager.Instance:SaveStates()
            end,
            UseItem = function(obj) Log.Info(StateManager.Instance.AllStates.NoSuchState) end,
        })");
    StateManager& states = *StateManager::Instance();
    std::vector<int> seen;
    // Registered for a single key, so the later change of ClockHour adds nothing to the list.
    auto watch = states.AllStates.RegistCallback("IsClearClockMystery", [&](const int& v) { seen.push_back(v); });
    t.world.SendScriptEvent(door, "OnClearMystery");
    EXPECT_EQ(seen, std::vector<int>{1});
    // The const view selects the reading index operator. The value is the starting 0 plus the 7
    // added by the script.
    EXPECT_EQ(std::as_const(states.AllStates)["ClockHour"], 7);
    EXPECT_TRUE(log.Contains("hour 7 false")) << ::testing::PrintToString(log.Texts());
    // SaveStates stores the whole table as one map, including the key that was set by plain
    // assignment.
    EXPECT_EQ(t.save->Load<SaveIntMap>("room1/AllStates"), (SaveIntMap{{"IsClearClockMystery", 1}, {"ClockHour", 7}}));

    t.world.SendScriptEvent(door, "UseItem");
    // A name not in the state list is an error rather than nil or 0, so a misspelt state in a
    // script shows up with its script, handler and line.
    EXPECT_TRUE(log.Contains("Room script 'room1/Scripts/Door' failed in handler 'UseItem': room1/Scripts/Door:11: "
                             "NotifyDictionary[key]: the key 'NoSuchState' is not in the table"))
        << ::testing::PrintToString(log.Texts());
}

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
    // The assignment in Lua acts like the C++ setter: it recomputes the gate and switches the
    // dispatcher object off as well.
    EXPECT_FALSE(InputManager::Instance()->CanInput());
    EXPECT_FALSE(t.world.FindByName("InputManager")->Find("EventSystem")->ActiveSelf());
    t.world.SendScriptEvent(door, "OnFinishedClip");
    EXPECT_TRUE(InputManager::Instance()->CanInput());
}

TEST_F(CommonScriptApiTest, ScriptsStartTweensThatEndWithAnEvent) {
    // Showing is started with the name of the event to send at its end, and the handler of that
    // event starts the hiding. Automatic start is turned off in the component, so nothing moves
    // before OnPushed.
    GameObject& door = LoadDoor(R"(
        return {
            OnPushed = function(obj) obj:GetComponent("TweenSetting"):StartShowingTweens("OnShown", obj) end,
            OnShown = function(obj) Log.Info("shown"); obj:GetComponent("TweenSetting"):StartHidingTweens() end,
        })",
                                R"({"type": "SpriteRenderer"}, {"type": "TweenSetting", "_doAutoStartShowing": false,
            "_useShowingTweenType": ["MOVE"], "_showingDurationForMove": 0.5, "_showingMoveToVector3": [4, 0, 0],
            "_useHidingTweenType": ["MOVE"], "_hidingDurationForMove": 0.5, "_hidingMoveFromVector3": [4, 0, 0],
            "_hidingMoveToVector3": [0, 0, 0]},)");
    t.world.SendScriptEvent(door, "OnPushed");
    // 0.3 of the 0.5 seconds have passed, so the end event must not have come yet.
    t.Seconds(0.3);
    EXPECT_FALSE(log.Contains("shown"));
    EXPECT_FALSE(InputManager::Instance()->CanInput());  // the setting holds the gate while it runs
    // Now at 0.6 seconds: the showing has ended, its event has arrived once, and the hiding has
    // begun from that handler.
    t.Seconds(0.3);
    EXPECT_EQ(log.Count("shown"), 1);
    // Another 0.6 seconds cover the 0.5 of the hiding, so the door is back at x 0 and the hold on
    // the gate is released.
    t.Seconds(0.6);
    EXPECT_NEAR(door.transform().LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_TRUE(InputManager::Instance()->CanInput());
}

// A room reacts to a wrong press from its script: the verdict on the answer as it stands, for both
// kinds of puzzle.
TEST_F(CommonScriptApiTest, ScriptsAskPuzzlesForTheirVerdict) {
    // The first puzzle is judged on answers assigned straight to userAnswer, the second on the
    // room's states, before and after ClockHour is set to 3. The verdicts are joined into one line
    // so that a single check covers them in order.
    GameObject& door = LoadDoor(R"(
        local function verdicts(obj)
            local choice = obj:GetComponent("ChoosingMysteryBase")
            local combination = obj:GetComponent("CombinationMysteryBase")
            local seen = {}
            for _, answer in ipairs({{}, {"Red"}, {"Blue"}, {"Red", "Blue"}, {"Red", "Blue", "Red"}}) do
                choice.userAnswer = answer
                seen[#seen + 1] = choice:JudgeCorrectAnswer()
            end
            seen[#seen + 1] = combination:JudgeCorrectAnswer()
            StateManager.Instance:SetToAllStates("ClockHour", 3)
            seen[#seen + 1] = combination:JudgeCorrectAnswer()
            return table.concat(seen, " ")
        end
        return { OnPushed = function(obj) Log.Info(verdicts(obj)) end })",
                                R"({"type": "ChoosingMysteryBase", "choosingAnswer": ["Red", "Blue"]},
            {"type": "CombinationMysteryBase", "mysteryAnswerSet": [{"key": "ClockHour", "value": 3}]},)");
    t.world.SendScriptEvent(door, "OnPushed");
    // For the answer Red, Blue: nothing and Red alone are Correct so far, Blue first is a Mistake,
    // the full pair is Complete, and a third entry makes it a Mistake again. The combination is a
    // Mistake until ClockHour is 3 and Complete after that.
    EXPECT_TRUE(log.Contains("Correct Correct Mistake Complete Mistake Mistake Complete"))
        << ::testing::PrintToString(log.Texts());
}

TEST_F(CommonScriptApiTest, ScriptsTurnTheHowToPages) {
    // One setting shared by the body and both pages, with 0.1 seconds for each direction; the
    // waits below are chosen to be longer than that.
    const std::string fade = R"({"type": "TweenSetting", "_doAutoStartShowing": false, "_useShowingTweenType": ["FADE"],
        "_showingDurationForFade": 0.1, "_showingFadeFromAlphaValue": 0, "_showingFadeToAlphaValue": 1,
        "_useHidingTweenType": ["FADE"], "_hidingDurationForFade": 0.1, "_hidingFadeFromAlphaValue": 1,
        "_hidingFadeToAlphaValue": 0})";
    // The canvas sits on the object LoadDoor creates, which is why it is looked up as "Door" at
    // the end.
    GameObject& howTo = LoadDoor(R"(
        return {
            Next = function(obj)
                local canvas = obj:GetComponent("HowToCanvas")
                canvas:NextPage()
                Log.Info("page " .. canvas.currentPage)
            end,
        })",
                                 R"({"type": "HowToCanvas", "_howToPages": ["#p1", "#p2"]},)",
                                 R"([{"name": "Body", "components": [{"type": "SpriteRenderer"}, )" + fade + R"(]},
                                     {"name": "Page1", "id": "p1", "components": [{"type": "SpriteRenderer"}, )" + fade + R"(]},
                                     {"name": "Page2", "id": "p2", "components": [{"type": "SpriteRenderer"}, )" + fade + R"(]}])");
    // Lets the opening fade finish before the first page is turned.
    t.Seconds(0.2);
    t.world.SendScriptEvent(howTo, "Next");
    // Pages count from 1, so the first turn leads to page 2, which is also the last.
    EXPECT_TRUE(log.Contains("page 2")) << ::testing::PrintToString(log.Texts());
    t.Seconds(0.2);
    t.world.SendScriptEvent(howTo, "Next");
    // Time for the closing fade. After it howTo refers to an object that is gone, so the check
    // below looks it up by name and does not use the reference.
    t.Seconds(0.3);
    EXPECT_EQ(t.world.FindByName("Door"), nullptr);  // past the last page the canvas removes itself
    // Leaving the last page also records, under the room's own key, that the instructions were
    // seen.
    EXPECT_TRUE(t.save->Load<bool>("room1/doWatchHowto"));
}

TEST_F(CommonScriptApiTest, DelayedEventArrivesAfterTheWait) {
    // The timer sends the event by name, so the handler is an ordinary entry of the script's table
    // and not a function passed along.
    GameObject& door = LoadDoor(R"(
        return {
            OnPushed = function(obj) ScriptEventTimer.WaitSecond("OnFinishedClip", obj, 0.5, obj) end,
            OnFinishedClip = function(obj) Log.Info("clip finished") end,
        })");
    t.world.SendScriptEvent(door, "OnPushed");
    // The wait is 0.5 seconds: nothing may arrive at 0.4, and exactly one event must have arrived
    // by 0.6.
    t.Seconds(0.4);
    EXPECT_FALSE(log.Contains("clip finished"));
    t.Seconds(0.2);
    EXPECT_EQ(log.Count("clip finished"), 1);
}

}  // namespace

namespace {

// Adds the script API and the script component to the audio fixture, so that a room script can be
// run against a real AudioManager.
class AudioScriptTest : public Quillon::Testing::AudioFixture {
protected:
    void SetUp() override {
        // This override hides the base version, so the audio set-up happens only if it is called
        // here.
        AudioFixture::SetUp();
        Quillon::Common::Scripts::Scripting::RegisterCommonScriptApi();
        RegisterScriptingComponents();
    }
    LogCapture log;
};

TEST_F(AudioScriptTest, ScriptsPlayBuiltInSoundsAndTheirRoomsClips) {
    // Started before the script runs, because the script reaches it through AudioManager.Instance.
    AudioManager& audio = StartAudio();
    t.WriteContent("room1/Scripts/Radio.lua", R"(
        return {
            OnPushed = function(obj)
                local audio = AudioManager.Instance
                audio:BGMLoadAndPlay("Forest")
                Log.Info("playing " .. tostring(audio:IsPlayBGM()))
                audio:SEPlayOneShot("Chime")
                audio:SEPlayOneShot("Sounds/Door")
            end,
            OnFinishedClip = function(obj)
                AudioManager.Instance:BGMStop()
                Log.Info("playing " .. tostring(AudioManager.Instance:IsPlayBGM()))
                AudioManager.Instance:SEPlayOneShot("room1/Audio/Missing")
            end,
        })");
    // The object is created by Instantiate from its own content file, so no scene has to be
    // loaded.
    t.WriteContent("Radio.json", R"({"name": "Radio", "components": [{"type": "RoomScript", "script": "room1/Scripts/Radio"}]})");
    GameObject& radio = t.world.Instantiate("Radio");
    t.world.SendScriptEvent(radio, "OnPushed");
    EXPECT_TRUE(log.Contains("playing true"));
    // The bare name "Forest" was looked up in the folder for music.
    EXPECT_EQ(Sounding(audio.BGMSource), std::vector<std::string>{"Audio/BGM/Forest"});
    // A bare name such as "Chime" is looked up among the built-in effects, while "Sounds/Door" is
    // used as the path it is. Both sound at once, so one shot does not cut off the other.
    EXPECT_EQ(Sounding(audio.SESource), (std::vector<std::string>{"Audio/SE/Chime", "Sounds/Door"}));

    t.world.SendScriptEvent(radio, "OnFinishedClip");
    // Stopping the music and logging come before the missing clip in the handler, so they take
    // effect although the handler then fails.
    EXPECT_TRUE(log.Contains("playing false"));
    bool missingNamed = false;
    // Both parts must stand in the same line, so that the error names the handler together with
    // the clip it could not find.
    for (const std::string& line : log.Texts())
        missingNamed = missingNamed || (line.find("failed in handler 'OnFinishedClip'") != std::string::npos &&
                                        line.find("room1/Audio/Missing") != std::string::npos);
    EXPECT_TRUE(missingNamed) << ::testing::PrintToString(log.Texts());
}

}  // namespace
