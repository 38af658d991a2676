// Which states count where, read from a small room: two views, an item's detail, an inventory with
// one item and a music switch read as the scene starts.
#include <gtest/gtest.h>

#include "app/game/state_references.h"
#include "tests/support/test_world.h"

using Quillon::Game::StateReferences;
using Strings = std::set<std::string>;

namespace {

constexpr const char* kMain = R"({"objects": [
 {"name": "RoomManagers", "components": [
  {"type": "StateManager", "stateNameList": ["Lever", "Dial", "GetKey", "UseKey", "Music", "Made"], "itemNameList": ["Key"]},
  {"type": "MainGameManager", "_doCheckBgm": true, "_checkStateForBgm": "Music"}]},
 {"name": "MainCanvas", "components": [
  {"type": "ItemPanelManager", "itemList": [
   {"itemName": "Key", "stateSets": [{"stateName": "GetKey", "stateNum": 1}, {"stateName": "UseKey", "stateNum": 0}]}]}]},
 {"template": "room/Prefabs/Views/Hall"}]})";
// The hall's lever and the door script attached there, which spends the key.
constexpr const char* kHall = R"({"name": "Hall", "components": [{"type": "RoomBase"}], "children": [
 {"name": "Lever", "components": [{"type": "ObjectBase", "ownState": "Lever"}]},
 {"name": "Door", "components": [{"type": "RoomScript", "script": "room/Scripts/door.lua"}]}]})";
constexpr const char* kDoor = R"(local door = {}
function door.OnPushed(object) StateManager.Instance:SetToAllStates("UseKey", 1) end
return door
)";
constexpr const char* kCellar = R"({"name": "Cellar", "components": [{"type": "RoomBase"}], "children": [
 {"name": "Dial", "components": [{"type": "ObjectBase", "ownState": "Dial"}]}]})";
constexpr const char* kDetail = R"({"name": "ItemDetailCanvas", "children": [
 {"name": "Image", "components": [{"type": "ItemCombiner", "changeStateSets": [{"key": "Made", "value": 1}]}]}]})";

class StateReferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto room = dir_.Path() / "room";
        Quillon::Testing::WriteFile(room / "Scenes/Main.json", kMain);
        Quillon::Testing::WriteFile(room / "Prefabs/Views/Hall.json", kHall);
        Quillon::Testing::WriteFile(room / "Prefabs/Views/Cellar.json", kCellar);
        Quillon::Testing::WriteFile(room / "Prefabs/ItemDetailCanvas.json", kDetail);
        Quillon::Testing::WriteFile(room / "Scripts/door.lua", kDoor);
        refs_.emplace(room, std::vector<std::string>{"Lever", "Dial", "GetKey", "UseKey", "Music", "Made"});
    }

    Quillon::Testing::TempDir dir_;
    std::optional<StateReferences> refs_;
};

}  // namespace

TEST_F(StateReferencesTest, AScreenCountsItsPartsAndTheItemConditionsItsTapsCanChange) {
    struct Case {
        std::vector<std::string> parts;
        Strings states, items;
    } cases[] = {
        // The door spends the key: the key's condition and flag count in the hall.
        {{"Hall"}, {"Lever", "UseKey", "GetKey"}, {"Key"}},
        // The cellar's dial touches no item; the music counts only as the scene starts.
        {{"Cellar"}, {"Dial"}, {}},
        {{"ItemDetailCanvas"}, {"Made"}, {}},
        // The main scene's own buttons (navigation, inventory) write nothing.
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto counted = refs_->Counting(c.parts);
        ASSERT_TRUE(counted) << ::testing::PrintToString(c.parts);
        EXPECT_EQ(counted->states, c.states) << ::testing::PrintToString(c.parts);
        EXPECT_EQ(counted->items, c.items) << ::testing::PrintToString(c.parts);
    }
    EXPECT_FALSE(refs_->Counting({"Attic"})) << "an unknown part counts every state";
}

TEST_F(StateReferencesTest, ARestartCountsWhatTheSceneReadsAsItStarts) {
    const auto counted = refs_->CountingAtStart({"Cellar"});
    ASSERT_TRUE(counted);
    // The music switch, the inventory's conditions, and the hall the main scene starts with.
    EXPECT_EQ(counted->states, (Strings{"Dial", "Music", "GetKey", "UseKey", "Lever"}));
    EXPECT_EQ(counted->items, (Strings{"Key"}));
}

TEST_F(StateReferencesTest, ATapTargetIsInThePartsItsPathNames) {
    EXPECT_EQ(refs_->PartsOf("Hall/Lever"), (std::vector<std::string>{"Hall"}));
    EXPECT_EQ(refs_->PartsOf("ItemDetailCanvas/Image"), (std::vector<std::string>{"ItemDetailCanvas"}));
    EXPECT_EQ(refs_->PartsOf("MainCanvas/MovePanel/BackButton"), std::vector<std::string>{});
    EXPECT_FALSE(refs_->PartsOf("Stranger/Button")) << "a target in no known part is in no part";
}

TEST_F(StateReferencesTest, APartsOwnStatesAreThoseNothingElseNames) {
    // The hall is where the main scene starts, the key's states are its item condition's and the
    // music is read as the scene starts: only the cellar's dial and the detail's made item are
    // their part's own.
    EXPECT_EQ(refs_->OwnStates(), (std::map<std::string, Strings>{{"Cellar", {"Dial"}}, {"ItemDetailCanvas", {"Made"}}}));
}

// What a script attached to a view names, by how it names the states it uses.
TEST(StateReferencesOfAScript, NamesBuiltFromALiteralCountAsEveryStateThatStartsSo) {
    const std::vector<std::string> states = {"Lamp1", "Lamp2", "LampsSolved", "Door"};
    const Strings lamps = {"Lamp1", "Lamp2", "LampsSolved"};
    const Strings every(states.begin(), states.end());
    struct Case {
        const char* body;
        Strings names;
    } cases[] = {
        {R"(local s = StateManager.Instance
for i = 1, 2 do s:SetToAllStates("Lamp" .. i, 1 - s.AllStates["Lamp" .. i]) end)", lamps},
        {R"(local name = "Lamp" .. object.name
StateManager.Instance:SetToAllStates(name, 1))", lamps},
        {R"(StateManager.Instance:SetToAllStates(object.name, 1))", every},
        // Set twice, the variable may hold anything by the time it is used.
        {R"(local name = "Lamp" .. object.name
name = object.name
StateManager.Instance:SetToAllStates(name, 1))", every},
        {R"(local all = StateManager.Instance.AllStates)", every},
    };
    for (const Case& c : cases) {
        Quillon::Testing::TempDir dir;
        const auto room = dir.Path() / "room";
        Quillon::Testing::WriteFile(room / "Scenes/Main.json", R"({"objects": [{"name": "RoomManagers", "components": [{"type": "StateManager"}]}]})");
        Quillon::Testing::WriteFile(room / "Prefabs/Views/Bench.json", R"({"name": "Bench", "components": [{"type": "RoomBase"}], "children": [
 {"name": "Switch", "components": [{"type": "RoomScript", "script": "room/Scripts/switch.lua"}]}]})");
        Quillon::Testing::WriteFile(room / "Scripts/switch.lua", std::string("local switch = {}\nfunction switch.OnPushed(object)\n") + c.body + "\nend\nreturn switch\n");
        const StateReferences refs(room, states);
        const auto counted = refs.Counting({"Bench"});
        ASSERT_TRUE(counted) << c.body;
        EXPECT_EQ(counted->states, c.names) << c.body;
    }
}
