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
