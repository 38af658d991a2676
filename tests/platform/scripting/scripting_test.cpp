// Room scripts: handlers answer scripted events on their object, the bound API reaches objects,
// components and scenes, and the sandbox stops every kind of hostile or runaway script with a log
// line while the game goes on.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "platform/scripting/compiled_scripts.h"
#include "platform/scripting/lua_script.h"
#include "platform/scripting/platform_script_api.h"
#include "platform/scripting/room_script.h"
#include "platform/scripting/script_api.h"
#include "platform/scripting/script_sandbox.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

// A keyed table owned by a component, as a manager's state table is.
struct Tally {
    // A key that was not written has no entry here, which scripts see as nil and not as 0.
    std::map<std::string, int> entries;
};

// A component with a bit of everything a binding can expose.
struct Counter : Component {
    int value = 0;
    std::string label;
    std::vector<std::string> answer;
    Tally tally;
    void Add(int n) { value += n; }
    int Twice() const { return value * 2; }
};

// The names given here are the ones scripts write and the ones error texts begin with, as in
// "Counter.Add: argument 2", so renaming one breaks both the test scripts and the expected
// messages.
void RegisterCounter() {
    ScriptClassBuilder<Tally>("Tally")
        .Indexer(
            [](Tally& t, const std::string& key) -> std::optional<int> {
                // The lookup uses find because operator[] would add an entry on a mere read: after
                // a script reads tally.shut, the map must still hold nothing but "open".
                auto it = t.entries.find(key);
                return it == t.entries.end() ? std::nullopt : std::optional<int>(it->second);
            },
            [](Tally& t, const std::string& key, int value) { t.entries[key] = value; })
        .Register();
    // The tally lives inside the component, so its property hands out the address together with
    // the counter's Life(), tying the reference to the owner. Relay gives scripts a way back into
    // C++ that sends an event before returning, which the nesting test relies on.
    ScriptClassBuilder<Counter>("Counter")
        .Field("value", &Counter::value)
        .Field("label", &Counter::label)
        .Field("answer", &Counter::answer)
        .Method("Add", &Counter::Add)
        .Method("Twice", &Counter::Twice)
        .Property("tally", [](Counter& c) { return Bound<Tally>{&c.tally, c.Life()}; })
        // Game code that sends an event synchronously while a handler runs.
        .Method("Relay", [](Counter& c, GameObject& to, const std::string& event) { c.world().SendScriptEvent(to, event); })
        .Register();
}

class ScriptingTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the registrations have to stand being repeated in
    // one process. They come before any scene is loaded because the scenes name "RoomScript" as a
    // component type and the scripts look up "Counter".
    void SetUp() override {
        RegisterPlatformScriptApi();
        RegisterCounter();
        RegisterScriptingComponents();
    }

    // A scene "room1/Scenes/Main" with one object "Door" (child "Lid", tagged "Lid") carrying a
    // RoomScript of `scriptText` at "room1/Scripts/Door".
    GameObject& LoadDoor(const std::string& scriptText) {
        // The script is written before the scene that refers to it, since loading the scene also
        // loads and compiles the script.
        t.WriteContent("room1/Scripts/Door.lua", scriptText);
        t.WriteContent("room1/Scenes/Main.json", R"({"objects": [
            {"name": "Door", "tag": "Door", "components": [{"type": "RoomScript", "script": "room1/Scripts/Door"}],
             "children": [{"name": "Lid", "tag": "Lid"}]}]})");
        t.world.LoadScene("room1/Scenes/Main");
        // A scene change requested from the world is carried out by a frame, so the lookup below
        // has to wait for one.
        t.Frames(1);
        GameObject* door = t.world.FindByName("Door");
        EXPECT_NE(door, nullptr);
        return *door;
    }

    TestWorld t;
    // Captures from the start of the test, loading included. Tests that compare the whole list of
    // lines without clearing it first therefore also check that the load logged nothing.
    LogCapture log;
};

TEST_F(ScriptingTest, EventCallsTheHandlerOfThatNameWithTheObject) {
    GameObject& door = LoadDoor(R"(
        return {
            OnPushed = function(obj)
                Log.Info("pushed " .. obj.name)
                obj:Find("Lid"):SetActive(false)
            end,
        })");
    t.world.SendScriptEvent(door, "OnPushed");
    EXPECT_TRUE(log.Contains("pushed Door"));
    EXPECT_FALSE(door.Find("Lid")->ActiveSelf());

    // Events without a handler, and events to other objects, are ignored without a line.
    log.Clear();
    t.world.SendScriptEvent(door, "OnClearMystery");
    // Lid has no RoomScript, and the handler has just switched it off as well; either is enough
    // for the event to go nowhere.
    t.world.SendScriptEvent(*door.Find("Lid"), "OnPushed");
    EXPECT_TRUE(log.Texts().empty());
}

// The same event is sent twice to the same script, so the second half shows that the silence came
// from the inactive state, and that switching the object off did not lose its handlers.
TEST_F(ScriptingTest, InactiveObjectsReceiveNoEvents) {
    GameObject& door = LoadDoor(R"(return { OnPushed = function(obj) Log.Info("pushed") end })");
    door.SetActive(false);
    t.world.SendScriptEvent(door, "OnPushed");
    EXPECT_FALSE(log.Contains("pushed"));
    door.SetActive(true);
    t.world.SendScriptEvent(door, "OnPushed");
    EXPECT_TRUE(log.Contains("pushed"));
}

TEST_F(ScriptingTest, ScriptThatDoesNotCompileFailsAtLoadWithAddressAndLine) {
    // The stray `if then` stands on the third line of the text, which is the 3 expected in the
    // error's address.
    t.WriteContent("room1/Scripts/Bad.lua", "return {\n  OnPushed = function(obj)\n    if then\n  end }\n");
    t.WriteContent("room1/Scenes/Main.json",
                   R"({"objects": [{"name": "Door", "components": [{"type": "RoomScript", "script": "room1/Scripts/Bad"}]}]})");
    try {
        // Loading straight from the content reports the failure by an exception. Getting past this
        // line is itself the failure, hence the FAIL after it.
        t.content.LoadScene("room1/Scenes/Main");
        FAIL() << "the scene loaded";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("room1/Scripts/Bad:3:"), std::string::npos) << what;
        EXPECT_NE(what.find("does not compile"), std::string::npos) << what;
    }
    // Loaded as a scene change, the failure is logged and the current scene stays.
    t.world.LoadScene("room1/Scenes/Main");
    t.Frames(1);
    // Door exists in the refused scene alone, so not finding it shows that the world did not enter
    // that scene, not even in part.
    EXPECT_EQ(t.world.FindByName("Door"), nullptr);
}

TEST_F(ScriptingTest, BinaryScriptFileIsRefusedAtLoad) {
    // The length is passed because the data holds a zero byte: built from the literal alone, the
    // string would end after five of its twelve bytes.
    t.WriteContent("room1/Scripts/Bin.lua", std::string("\x1bLua\x54\x00\x19\x93\r\n\x1a\n", 12));
    EXPECT_THROW(t.content.LoadAsset<LuaScript>("room1/Scripts/Bin"), ContentError);
}

TEST_F(ScriptingTest, RuntimeErrorIsLoggedWithAddressAndHandlerAndTheGameGoesOn) {
    GameObject& door = LoadDoor(R"(
        local count = 0
        return {
            OnPushed = function(obj) count = count + 1; error("jammed") end,
            OnChangeUserAnswer = function(obj) Log.Info("count " .. count) end,
        })");
    t.world.SendScriptEvent(door, "OnPushed");
    EXPECT_TRUE(log.Contains("Room script 'room1/Scripts/Door' failed in handler 'OnPushed': room1/Scripts/Door:4: jammed"))
        << ::testing::PrintToString(log.Texts());
    t.world.SendScriptEvent(door, "OnChangeUserAnswer");
    // The count was raised before the error, and an error does not undo what a handler has already
    // changed. The same state goes on serving later events.
    EXPECT_TRUE(log.Contains("count 1"));
    t.Frames(2);
}

TEST_F(ScriptingTest, MainChunkFailuresLeaveTheScriptInert) {
    const std::string failed = "Room script 'room1/Scripts/Door' failed to load: ";
    struct Case {
        const char* text;
        // A case passes when one of these lines is in the log, which leaves room for outcomes that
        // depend on the speed of the machine.
        std::vector<std::string> logged;  // any one of them
    };
    const Case cases[] = {
        {"return 5", {failed + "the script returned number instead of a table of handlers"}},
        {"error('boom')", {failed + "room1/Scripts/Door:1: boom"}},
        // A runaway chunk is stopped by whichever limit it reaches first: the budget, or the
        // deadline on a slow or busy machine.
        {"while true do end",
         {failed + "room1/Scripts/Door:1: instruction budget exceeded", failed + "room1/Scripts/Door:1: deadline of 50 ms exceeded"}},
    };
    for (const Case& c : cases) {
        log.Clear();
        // Each round writes its text to the same script address and loads the same scene address
        // again, so the load has to pick up the new text and not a result kept from the round
        // before.
        GameObject& door = LoadDoor(c.text);
        EXPECT_TRUE(std::any_of(c.logged.begin(), c.logged.end(), [&](const std::string& line) { return log.Contains(line); }))
            << c.text << ": " << ::testing::PrintToString(log.Texts());
        // No handlers came out of the failed load, so there is nothing for this event to call; it
        // checks that sending one does no harm.
        t.world.SendScriptEvent(door, "OnPushed");
    }
}

TEST_F(ScriptingTest, ScriptsOfOneRoomShareAStateAndRoomsDoNot) {
    // The main chunk runs once for each RoomScript, and `shared` is a global, so it counts the
    // runs within one state. Show reads it at the time of the call, not at the time of the load.
    t.WriteContent("room1/Scripts/A.lua", "shared = (shared or 0) + 1\nreturn { Show = function(o) Log.Info(o.name .. ' ' .. shared) end }");
    t.WriteContent("room2/Scripts/A.lua", "shared = (shared or 0) + 1\nreturn { Show = function(o) Log.Info(o.name .. ' ' .. shared) end }");
    t.WriteContent("room1/Scenes/Main.json", R"({"objects": [
        {"name": "One", "components": [{"type": "RoomScript", "script": "room1/Scripts/A"}]},
        {"name": "Two", "components": [{"type": "RoomScript", "script": "room1/Scripts/A"}]},
        {"name": "Other", "components": [{"type": "RoomScript", "script": "room2/Scripts/A"}]}]})");
    t.world.LoadScene("room1/Scenes/Main");
    t.Frames(1);
    for (const char* name : {"One", "Two", "Other"}) t.world.SendScriptEvent(*t.world.FindByName(name), "Show");
    // One and Two ran the chunk in the same state, so both read 2 although One's run had set it to
    // 1. Other belongs to room2 and reads 1.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"One 2", "Two 2", "Other 1"}));
    // These pointers belong to the scene as first loaded, so they are used before the reload below
    // and not after it.
    auto* one = t.world.FindByName("One")->GetComponent<RoomScript>();
    auto* other = t.world.FindByName("Other")->GetComponent<RoomScript>();
    EXPECT_EQ(one->Sandbox(), t.world.FindByName("Two")->GetComponent<RoomScript>()->Sandbox());
    EXPECT_NE(one->Sandbox(), other->Sandbox());

    // The scene loaded again ends the old scripts first: its scripts start in a fresh state.
    log.Clear();
    t.world.LoadScene("room1/Scenes/Main");
    t.Frames(1);
    for (const char* name : {"One", "Two", "Other"}) t.world.SendScriptEvent(*t.world.FindByName(name), "Show");
    // The numbers equal those of the first load. Had the old state lived on, One and Two would
    // read 4.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"One 2", "Two 2", "Other 1"}));
}

TEST_F(ScriptingTest, EachInstanceRunsTheScriptAfreshFromOneCompilation) {
    t.WriteContent("room1/Scripts/Count.lua", "local count = 0\nreturn { Bump = function(o)\n"
                                              "count = count + 1\nif count > 2 then error('too many') end\n"
                                              "Log.Info(o.name .. ' ' .. count) end }");
    t.WriteContent("room1/Scenes/Main.json", R"({"objects": [
        {"name": "One", "components": [{"type": "RoomScript", "script": "room1/Scripts/Count"}]},
        {"name": "Two", "components": [{"type": "RoomScript", "script": "room1/Scripts/Count"}]}]})");
    t.world.LoadScene("room1/Scenes/Main");
    t.Frames(1);
    // One reaches 2, Two then starts at 1, and One's third call goes over the limit. A counter
    // shared between the two would already have failed at Two's call.
    for (const char* name : {"One", "One", "Two", "One"}) t.world.SendScriptEvent(*t.world.FindByName(name), "Bump");
    // The second instance's error names the text's own line, as the first's would.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"One 1", "One 2", "Two 1",
                                                     "Room script 'room1/Scripts/Count' failed in handler 'Bump': "
                                                     "room1/Scripts/Count:4: too many"}));
    // Both instances asked for the same text at the same address, so a single entry serves them.
    // The exact count also means that no entry of an earlier test may remain in the current cache.
    EXPECT_EQ(CompiledScripts::Current().Size(), 1u);
}

TEST(CompiledScriptsTest, ATextIsCompiledOnceForItsAddress) {
    // A cache of its own, apart from CompiledScripts::Current(), so the entry count at the end
    // depends on the calls made here alone.
    CompiledScripts scripts;
    const auto first = scripts.Get("a/B", "return {}");
    EXPECT_TRUE(first->Compiles());
    // Equality of the returned handles shows that the second request was given the first one's
    // result, not an equal one compiled again.
    EXPECT_EQ(scripts.Get("a/B", "return {}"), first);
    // An edited text, or the same text under another address (its errors name the address).
    EXPECT_NE(scripts.Get("a/B", "return { }"), first);
    EXPECT_NE(scripts.Get("a/C", "return {}"), first);
    // A text with a syntax error is no exception at this level: it comes back as an entry that
    // carries its error and is kept like the others.
    const auto broken = scripts.Get("a/B", "return {\n  x = = 1 }");
    EXPECT_FALSE(broken->Compiles());
    EXPECT_EQ(broken->Error().rfind("a/B:2:", 0), 0u) << broken->Error();
    // Two good texts and one broken text for a/B, and one text for a/C, make four. The repeated
    // request added nothing, and an edited text joins the older one without replacing it.
    EXPECT_EQ(scripts.Size(), 4u);
}

TEST_F(ScriptingTest, ApiFindsObjectsGetsComponentsAndLoadsScenes) {
    t.WriteContent("room1/Scenes/Clear.json", R"({"objects": [{"name": "ClearCanvas"}]})");
    GameObject& door = LoadDoor(R"(
        return {
            OnPushed = function(obj)
                local lid = obj:FindWithTag("Lid")
                Log.Info("child by tag " .. lid.name .. " " .. tostring(lid == obj:Find("Lid")))
                Log.Info("scene by name " .. Scene.Find("Door").name .. ", by tag " .. Scene.FindWithTag("Door").name)
                Log.Info("all " .. #Scene.FindGameObjectsWithTag("Door"))
                local counter = obj:GetComponent("Counter")
                counter.value = counter.value + 5
                counter:Add(2)
                counter.label = "x" .. counter:Twice()
                Log.Info("first " .. tostring(obj:GetComponent("Component")) .. " " .. tostring(counter.enabled))
                Log.Info("missing " .. tostring(Scene.Find("Nobody")) .. " " .. tostring(lid:GetComponent("Counter")))
                Log.Info(tostring(counter.gameObject == obj))
                counter.tally.open = 1
                counter.tally["open"] = counter.tally.open + 1
                Log.Info("tally " .. counter.tally.open .. " " .. tostring(counter.tally.shut))
                counter.answer = {"Red", "Blue"}
                local answer = counter.answer
                Log.Info("answer " .. #answer .. " " .. table.concat(answer, ","))
            end,
            OnFinishedClip = function(obj) Scene.Load("room1/Scenes/Clear") end,
        })");
    // The component is added after the script was loaded. The handler looks it up when it runs, so
    // it finds it all the same.
    auto& counter = door.AddComponent<Counter>();
    counter.value = 1;
    t.world.SendScriptEvent(door, "OnPushed");
    // Lookups that find nothing give nil, both for an object and for a component of a known type;
    // a type name that is not registered is an error instead.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"child by tag Lid true", "scene by name Door, by tag Door", "all 1",
                                                     "first Component true", "missing nil nil", "true", "tally 2 nil", "answer 2 Red,Blue"}));
    EXPECT_EQ(counter.answer, (std::vector<std::string>{"Red", "Blue"}));
    // The script wrote 1 with the dot form and then read it and wrote 2 with the bracket form, so
    // both reach the same entry. Reading `shut` left none behind.
    EXPECT_EQ(counter.tally.entries, (std::map<std::string, int>{{"open", 2}}));
    // 1 + 5 by the field, then + 2 by Add, makes 8. The label was built from Twice() after both
    // steps, hence x16.
    EXPECT_EQ(counter.value, 8);
    EXPECT_EQ(counter.label, "x16");

    t.world.SendScriptEvent(door, "OnFinishedClip");
    // Scene.Load inside a handler asks for the change, and the next frame makes it, so the
    // handler's own object is still there while the handler finishes.
    t.Frames(1);
    EXPECT_NE(t.world.FindByName("ClearCanvas"), nullptr);
    EXPECT_EQ(t.world.FindByName("Door"), nullptr);
}

// Every case becomes a handler of one script, and each is called in turn on the same object. An
// error in one must leave the others callable, and the message must name the member and the line
// of that case.
TEST_F(ScriptingTest, MisusedApiIsAScriptErrorNamingTheMember) {
    struct Case {
        const char* code;
        const char* error;
    };
    // The object counts as argument 1, with a colon call and a field assignment alike, so the
    // first value a script passes is argument 2. 1.5 has no integer form, while 2^40 has one that
    // does not fit the C++ int; the two are reported differently.
    const Case cases[] = {
        {"obj:GetComponent('Counter').value = 'a'", "Counter.value: argument 2: expected integer, got string"},
        {"obj:GetComponent('Counter'):Add(1.5)", "Counter.Add: argument 2: expected integer, got number"},
        {"obj:GetComponent('Counter'):Add(2^40)", "Counter.Add: argument 2: number out of range"},
        {"obj:SetActive()", "GameObject.SetActive: argument 2: expected boolean, got no value"},
        {"obj:GetComponent('Counter').answer = {'a', 5}", "Counter.answer: argument 2 item 2: expected string, got number"},
        {"obj:GetComponent('Counter').answer = 'a'", "Counter.answer: argument 2: expected list, got string"},
        {"obj:GetComponent('Transform')", "GameObject.GetComponent: no component type 'Transform' is available to scripts"},
        {"local x = obj.nothing", "GameObject has no member 'nothing'"},
        {"obj.name = 'x'", "GameObject has no writable member 'name'"},
        {"obj.SetActive(5, true)", "GameObject.SetActive: argument 1: expected GameObject, got number"},
        {"getmetatable(obj).__index = nil", "attempt to index a boolean value"},
        {"Scene.Load('Home')", "Scene.Load: a room script may only load scenes of its own room ('room1/...'), not 'Home'"},
        {"Scene.Load('room2/Scenes/Main')",
         "Scene.Load: a room script may only load scenes of its own room ('room1/...'), not 'room2/Scenes/Main'"},
    };
    std::string text = "return {\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "  Case" + std::to_string(i) + " = function(obj) " + cases[i].code + " end,\n";
    text += "}";
    GameObject& door = LoadDoor(text);
    door.AddComponent<Counter>();
    for (size_t i = 0; i < std::size(cases); ++i) {
        log.Clear();
        t.world.SendScriptEvent(door, "Case" + std::to_string(i));
        const std::string expected = "Room script 'room1/Scripts/Door' failed in handler 'Case" + std::to_string(i) +
                                     "': room1/Scripts/Door:" + std::to_string(i + 2) + ": " + cases[i].error;
        EXPECT_TRUE(log.Contains(expected)) << expected << "\n" << ::testing::PrintToString(log.Texts());
    }
    // Two cases call SetActive with wrong arguments. A missing boolean must not be taken for
    // false, so the door is still active after both.
    EXPECT_TRUE(door.ActiveSelf());
}

TEST_F(ScriptingTest, EventsSentWhileAHandlerRunsNestAndEndlessRelaysAreCut) {
    // Relay leads from the script into C++ and back into the script, so the second handler runs on
    // top of the first, which is still waiting for its call to return.
    GameObject& door = LoadDoor(R"(
        local depth = 0
        return {
            Outer = function(obj)
                obj:GetComponent("Counter"):Relay(obj, "Inner")
                Log.Info("outer done")
            end,
            Inner = function(obj) Log.Info("inner") end,
            Echo = function(obj)
                depth = depth + 1
                obj:GetComponent("Counter"):Relay(obj, "Echo")
            end,
            Depth = function(obj) Log.Info("depth " .. depth) end,
        })");
    door.AddComponent<Counter>();
    t.world.SendScriptEvent(door, "Outer");
    // The order shows the nesting: Inner runs to its end inside Relay, before Outer gets to its
    // own line. A queued event would give the lines the other way round.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"inner", "outer done"}));
    log.Clear();
    // Each Echo counts itself and then sends the next, so the chain has no end of its own and is
    // cut by the limit on nested calls.
    t.world.SendScriptEvent(door, "Echo");
    EXPECT_TRUE(log.Contains("Room script 'room1/Scripts/Door' failed in handler 'Echo': script calls nest too deep"));
    t.world.SendScriptEvent(door, "Depth");
    // Sixteen calls got far enough to count themselves and the next was refused before its body
    // ran. That Depth answers at all shows that the nesting level has gone back down after the
    // cut.
    EXPECT_TRUE(log.Contains("depth 16")) << ::testing::PrintToString(log.Texts());
}

TEST_F(ScriptingTest, HeldObjectsReadAsDestroyed) {
    GameObject& door = LoadDoor(R"(
        local kept
        return {
            Keep = function(obj) kept = obj:Find("Lid") end,
            Use = function(obj) Log.Info(tostring(kept)); kept:SetActive(true) end,
        })");
    t.world.SendScriptEvent(door, "Keep");
    t.world.Destroy(*door.Find("Lid"));
    // The frame lets the destruction requested above be completed before the script touches its
    // reference again.
    t.Frames(1);
    t.world.SendScriptEvent(door, "Use");
    // Turning a dead reference into text still works and says so; calling a method on it is what
    // raises the error below.
    EXPECT_TRUE(log.Contains("GameObject (destroyed)"));
    EXPECT_TRUE(log.Contains("Room script 'room1/Scripts/Door' failed in handler 'Use': room1/Scripts/Door:5: "
                             "GameObject.SetActive: the referenced scene object has been destroyed"))
        << ::testing::PrintToString(log.Texts());
}

TEST_F(ScriptingTest, PrintGoesToTheLogWithTheScriptAddress) {
    // The nil in the middle checks that print goes by the number of arguments and does not stop at
    // the first nil. Values are joined by tabs, and an object shows as its type name.
    GameObject& door = LoadDoor(R"(return { OnPushed = function(obj) print("hello", 1, nil, obj) end })");
    t.world.SendScriptEvent(door, "OnPushed");
    EXPECT_TRUE(log.Contains("room1/Scripts/Door: hello\t1\tnil\tGameObject")) << ::testing::PrintToString(log.Texts());
}

// ---------------------------------------------------------------- the sandbox

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPlatformScriptApi(); }

    // Loads `body` as handler "Run" next to a handler "Ping" that proves the state still works.
    ScriptSandbox::CallResult Run(ScriptSandbox& sandbox, const std::string& body) {
        const LuaScript script{"test/Sandbox", "return {\nRun = function(obj)\n" + body +
                                                   "\nend,\nPing = function(obj) Log.Info('pong') end }"};
        auto handlers = sandbox.Load(script);
        EXPECT_TRUE(handlers.has_value());
        // An ASSERT cannot be used in a function that returns a value, so the check above records
        // the failure and this line keeps the empty handlers from being dereferenced.
        if (!handlers) return ScriptSandbox::CallResult::Failed;
        const auto result = sandbox.Call(*handlers, "Run", object);
        // Ping is called in the same state whatever became of Run, so a stopped body must leave
        // the sandbox able to run further handlers. Its "pong" is the second log line that callers
        // count on.
        EXPECT_EQ(sandbox.Call(*handlers, "Ping", object), ScriptSandbox::CallResult::Done);
        sandbox.Release(*handlers);
        return result;
    }

    World world;
    // Declared after world because its initialiser creates the object there, and members are
    // initialised in order of declaration.
    GameObject& object = world.CreateObject("Target");
    LogCapture log;
};

TEST_F(SandboxTest, HostileAndRunawayScriptsAreStoppedWithALogLine) {
    struct Case {
        const char* name;
        const char* body;
        const char* error;  // part of the logged line
    };
    // The bodies go round the limits in different ways. Those with pcall, xpcall, close handlers
    // or coroutines try to catch the stop and carry on, so catching it must not keep the call
    // alive. Those with huge lengths, spans or patterns do their work inside one library call, so
    // the budget has to count steps there too and not just the script's own instructions.
    const Case cases[] = {
        {"binary chunk", "assert(load('\\27Lua\\84\\0\\25\\147\\r\\n\\26\\n'))", "attempt to load a binary chunk (mode is 't')"},
        {"binary chunk asked for", "assert(load('\\27Lua\\84\\0', 'x', 'b'))", "attempt to load a binary chunk (mode is 't')"},
        {"string.dump", "load(string.dump(function() end))", "attempt to call a nil value (field 'dump')"},
        {"endless loop", "while true do end", "instruction budget exceeded"},
        {"endless loop under pcall", "pcall(function() while true do end end)", "instruction budget exceeded"},
        {"pcall in an endless loop", "while true do pcall(function() while true do end end) end", "instruction budget exceeded"},
        {"xpcall with a handler", "xpcall(function() while true do end end, function(m) return m end) return 1",
         "instruction budget exceeded"},
        {"xpcall with a handler that never returns", "xpcall(function() while true do end end, function(m) while true do end end)",
         "instruction budget exceeded"},
        {"close handler that never returns",
         "do local x <close> = setmetatable({}, {__close = function() while true do end end}) while true do end end",
         "instruction budget exceeded"},
        {"endless loop in a coroutine", "coroutine.wrap(function() while true do end end)()", "instruction budget exceeded"},
        {"resumed coroutine swallows", "local co = coroutine.create(function() while true do end end)\n"
                                       "while true do coroutine.resume(co) end",
         "instruction budget exceeded"},
        {"yielding loop", "local co = coroutine.wrap(function() while true do coroutine.yield() end end)\n"
                          "while true do pcall(co) end",
         "instruction budget exceeded"},
        {"huge string", "local s = string.rep('x', 2^40)", "resulting string too large"},
        {"string over the memory cap", "local s = string.rep('x', 2^30)", "not enough memory"},
        {"empty string repeated", "local s = string.rep('', 2^62) while true do end", "instruction budget exceeded"},
        {"long table.move", "table.move({}, 1, math.maxinteger - 1, 2)", "test/Sandbox:3: instruction budget exceeded"},
        {"table.remove over a huge length",
         "table.remove(setmetatable({}, {__len = function() return math.maxinteger end}), 1)",
         "test/Sandbox:3: instruction budget exceeded"},
        {"table.insert over a huge length",
         "table.insert(setmetatable({}, {__len = function() return math.maxinteger - 1 end}), 1, 0)",
         "test/Sandbox:3: instruction budget exceeded"},
        {"table.sort over a huge length",
         "table.sort(setmetatable({}, {__len = function() return 2^30 end, __index = function() return 1 end}))",
         "test/Sandbox:3: instruction budget exceeded"},
        {"table.concat over a huge span",
         "table.concat(setmetatable({}, {__index = function() return 'x' end}), '', 1, 2^40)",
         "test/Sandbox:3: instruction budget exceeded"},
        {"backtracking find", "local s = string.rep('a', 1e5) s:find(string.rep('a*', 3) .. 'b')",
         "test/Sandbox:3: instruction budget exceeded"},
        {"lazy backtracking find", "local s = string.rep('a', 1e5) s:find('.-.-b')", "test/Sandbox:3: instruction budget exceeded"},
        {"backtracking gmatch", "local s = string.rep('a', 1e5) for m in s:gmatch('a*a*b') do end",
         "test/Sandbox:3: instruction budget exceeded"},
        {"backtracking gsub", "local s = string.rep('a', 1e5) s:gsub('(.-)x', '')", "test/Sandbox:3: instruction budget exceeded"},
        {"plain find of a near miss", "local s = string.rep('a', 1e5) s:find(string.rep('a', 5e4) .. 'b', 1, true)",
         "test/Sandbox:3: instruction budget exceeded"},
        {"growing table", "local t = {} for i = 1, 1e9 do t[i] = i end", ""},
        {"unbounded recursion", "local function f() return f() + 1 end f()", ""},
        {"recursion through metamethods", "local t = setmetatable({}, {__index = function(t, k) return t[k] end}) local _ = t.x",
         "stack overflow"},
        {"os.execute", "os.execute('echo hi')", "attempt to index a nil value (global 'os')"},
        {"io.open", "io.open('/etc/passwd')", "attempt to index a nil value (global 'io')"},
        {"require", "require('os')", "attempt to call a nil value (global 'require')"},
        {"dofile", "dofile('/etc/passwd')", "attempt to call a nil value (global 'dofile')"},
        {"loadfile", "loadfile('/etc/passwd')", "attempt to call a nil value (global 'loadfile')"},
        {"debug library", "debug.sethook()", "attempt to index a nil value (global 'debug')"},
        {"string metatable", "getmetatable('').__index = {}", "attempt to index a boolean value"},
        {"string metatable replaced", "setmetatable('', {})", "test/Sandbox:3: bad argument #1 to 'setmetatable' (table expected, got string)"},
        {"finalizer", "setmetatable({}, {__gc = function() while true do end end})",
         "setmetatable: finalizers (__gc) are not available to scripts"},
        {"collectgarbage", "collectgarbage('stop')", "collectgarbage: only \"count\" is available to scripts"},
    };
    // Every case gets a new sandbox with a budget of 200,000 and a cap of 4 MiB, so neither memory
    // nor a spent budget carries over. The cap is far below the 1 GiB that string.rep('x', 2^30)
    // asks for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A deadline far off, so that only the budget or the cap stops these, also in slow builds.
        ScriptSandbox sandbox("test", ScriptLimits{200'000, 4u * 1024u * 1024u, std::chrono::seconds(5)});
        log.Clear();
        // Failed is expected even where the script catches the error itself. "endless loop under
        // pcall" does nothing after its pcall, so it would end as Done if the catch were allowed
        // to hold.
        EXPECT_EQ(Run(sandbox, c.body), ScriptSandbox::CallResult::Failed);
        // Exactly two lines: the one for the stopped body and Ping's. This is an ASSERT because
        // both are read by index below.
        ASSERT_EQ(log.Lines().size(), 2u) << ::testing::PrintToString(log.Texts());
        const LogLine first = log.Lines()[0];
        EXPECT_EQ(first.level, LogLevel::Error);
        // The fixed beginning is checked as a prefix, and the reason after it by a search, since
        // some reasons come with a script position in front.
        EXPECT_EQ(first.text.rfind("Room script 'test/Sandbox' failed in handler 'Run': ", 0), 0u) << first.text;
        EXPECT_NE(first.text.find(c.error), std::string::npos) << first.text;
        EXPECT_EQ(log.Texts()[1], "pong");
        // Checked after both calls, so a script stopped for its memory must not leave the sandbox
        // above its cap.
        EXPECT_LE(sandbox.MemoryUsed(), sandbox.Limits().memoryCap);
    }
}

TEST_F(SandboxTest, CallsThatDoMuchWorkPerInstructionMeetTheDeadline) {
    struct Case {
        const char* name;
        const char* body;
    };
    // A string of 4,000,000 bytes makes single instructions expensive: one `s .. 'y'` copies all
    // of it, and 200,000 rounds would copy about 800 GB while using few instructions.
    const char* big = "local s = string.rep('a', 4e6)\n";
    const Case cases[] = {
        {"concatenation", "for i = 1, 2e5 do local t = s .. 'y' end"},
        {"concatenation in a coroutine", "coroutine.wrap(function() for i = 1, 2e5 do local t = s .. 'y' end end)()"},
        {"upper", "for i = 1, 1e6 do s:upper() end"},
        {"quoting", "for i = 1, 1e6 do string.format('%q', s) end"},
        {"utf8.len", "for i = 1, 1e6 do utf8.len(s) end"},
        {"tonumber", "for i = 1, 1e6 do tonumber(s) end"},
        {"loading a large chunk", "local chunk = 'return ' .. string.rep('1+', 2e5) .. '1' for i = 1, 1e4 do load(chunk) end"},
        {"backtracking match", "s:find(string.rep('a*', 3) .. 'b')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The budget of 2^60 is out of practical reach, which leaves the 50 ms deadline to stop
        // the script. The 16 MiB cap holds only a few copies of the large string, so dropped
        // results have to be collected along the way or the memory error would come first.
        ScriptSandbox sandbox("test", ScriptLimits{int64_t{1} << 60, 16u * 1024u * 1024u, std::chrono::milliseconds(50)});
        log.Clear();
        EXPECT_EQ(Run(sandbox, big + std::string(c.body)), ScriptSandbox::CallResult::Failed);
        ASSERT_EQ(log.Lines().size(), 2u) << ::testing::PrintToString(log.Texts());
        EXPECT_EQ(log.Texts()[0].rfind("Room script 'test/Sandbox' failed in handler 'Run': ", 0), 0u) << log.Texts()[0];
        // The last case is a single find call that backtracks, so the time has to be looked at
        // during matching too; a check made only between instructions would come far too late.
        EXPECT_NE(log.Texts()[0].find("deadline of 50 ms exceeded"), std::string::npos) << log.Texts()[0];
        EXPECT_EQ(log.Texts()[1], "pong");
    }
}

TEST_F(SandboxTest, ErrorTextsShowControlCharactersAndEachPositionOnce) {
    struct Case {
        const char* body;
        const char* logged;
    };
    // The zero byte and the line break are written out as escapes, so one error stays one log line
    // and cannot pose as a second entry. In the other case, each coroutine.wrap that passes an
    // error on would put a position in front of it again, once per level, and the expected text
    // has just one.
    const Case cases[] = {
        {"error('jam\\0med\\n[error] forged')", "test/Sandbox:3: jam\\x00med\\n[error] forged"},
        {"local function f() return coroutine.wrap(f)() end f()", "test/Sandbox:3: C stack overflow"},
    };
    for (const Case& c : cases) {
        ScriptSandbox sandbox("test", ScriptLimits{1'000'000, 16u * 1024u * 1024u, std::chrono::seconds(5)});
        log.Clear();
        EXPECT_EQ(Run(sandbox, c.body), ScriptSandbox::CallResult::Failed);
        // The whole line is compared, not a part of it, so a repeated position or a raw control
        // character anywhere makes the case fail.
        EXPECT_EQ(log.Texts().front(), std::string("Room script 'test/Sandbox' failed in handler 'Run': ") + c.logged);
    }
}

TEST_F(SandboxTest, AllowedLibrariesWork) {
    ScriptSandbox sandbox("test");
    // The results are joined into one line. f(2) is 1 + 2 = 3; the coroutine yields 1 + 1 = 2 and
    // then returns 5 * 2 = 10. The letters sort to C, B, A, gain "<" and ">" at the ends and lose
    // the second item, which gives "<BA>". table.move puts the first three of these at 2 to 4,
    // hence "<BA".
    EXPECT_EQ(Run(sandbox, R"(
        local f = load("return 1 + ...")
        local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
        local parts = {}
        for w in string.gmatch("a b c", "%a") do parts[#parts + 1] = w:upper() end
        table.sort(parts, function(x, y) return x > y end)
        table.insert(parts, 1, "<")
        table.insert(parts, ">")
        table.remove(parts, 2)
        local moved = table.move(parts, 1, 3, 2, {})
        Log.Info(table.concat({f(2), co(1), co(5), math.max(3, 7), utf8.char(72, 105), table.concat(parts),
                               table.concat(moved, "", 2, 4), string.rep("ab", 3, ","), "[" .. string.rep("", 5) .. "]",
                               type(collectgarbage("count")), tostring(pcall(error, "e"))}, " "))
    )"),
              ScriptSandbox::CallResult::Done);
    EXPECT_TRUE(log.Contains("3 2 10 7 Hi <BA> <BA ab,ab,ab [] number false")) << ::testing::PrintToString(log.Texts());
}

TEST_F(SandboxTest, BudgetIsPerCall) {
    // Each call may use most of the budget; only one call exceeding it fails.
    ScriptSandbox sandbox("test", ScriptLimits{100'000, 4u * 1024u * 1024u, std::chrono::seconds(5)});
    // The loop runs 20,000 rounds of at least one instruction each, which fits in the budget of
    // 100,000 once but not ten times over.
    const LuaScript script{"test/Budget", "return { Spin = function(obj) for i = 1, 20000 do end end }"};
    auto handlers = sandbox.Load(script);
    ASSERT_TRUE(handlers);
    // Ten calls make 200,000 rounds, twice the budget. If the count ran on from call to call, one
    // of the later calls would fail.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sandbox.Call(*handlers, "Spin", object), ScriptSandbox::CallResult::Done);
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(SandboxTest, ObjectsHandedToEveryCallDoNotFillTheMemoryCap) {
    // The cap is kept low at 262,144 bytes so that small leftovers show: over 50,000 calls, even 6
    // bytes kept per call would come to 300,000 and go past it.
    ScriptSandbox sandbox("test", ScriptLimits{1'000'000, 256u * 1024u, std::chrono::seconds(5)});
    const LuaScript script{"test/Many", "return { E = function(obj) local a, b = obj.parent, obj.parent.name end }"};
    auto handlers = sandbox.Load(script);
    ASSERT_TRUE(handlers);
    // The handler reads obj.parent.name, so the object passed in needs a parent.
    GameObject& child = world.CreateObject("Child", &object);
    // ASSERT stops at the first failing call, and the streamed number tells how many calls the
    // memory lasted for.
    for (int i = 0; i < 50'000; ++i) ASSERT_EQ(sandbox.Call(*handlers, "E", child), ScriptSandbox::CallResult::Done) << i;
    EXPECT_TRUE(log.Texts().empty());
}

TEST(ScriptSyntax, ReportsAddressAndLine) {
    // The check needs no sandbox and does not run the text. An empty optional means that it
    // compiles.
    EXPECT_EQ(ScriptSandbox::CheckSyntax("return {}", "a/B"), std::nullopt);
    const auto error = ScriptSandbox::CheckSyntax("local x =\n\n= 2", "a/B");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->rfind("a/B:3:", 0), 0u) << *error;
}

}  // namespace
