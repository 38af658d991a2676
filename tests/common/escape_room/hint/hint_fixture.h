// A room's main scene reduced to what the hint managers need: the state store with a few clear
// states, the HintManager over an authored puzzle list, and the HintReleaseManager over the
// room's hint names, all against the real save store of a test world.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/escape_room/hint/hint_manager.h"
#include "common/escape_room/hint/hint_release_manager.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/register_state.h"
#include "common/escape_room/state/state_manager.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

namespace Quillon::Testing {

struct HintRoom {
    std::vector<std::string> states{"A1", "A2", "B", "C"};
    // (target hint name, clear states) in authored order
    std::vector<std::pair<std::string, std::vector<std::string>>> puzzles{{"HintA", {"A1", "A2"}}, {"HintB", {"B"}}, {"HintC", {"C"}}};
    std::vector<std::string> hintNames{"HintA", "HintB", "HintC"};
};

class HintManagersTest : public ::testing::Test {
protected:
    using HintManager = Common::Scripts::EscapeRoom::Hint::HintManager;
    using HintReleaseManager = Common::Scripts::EscapeRoom::Hint::HintReleaseManager;
    using StateManager = Common::Scripts::EscapeRoom::State::StateManager;

    void SetUp() override {
        Common::Scripts::EscapeRoom::State::RegisterStateComponents();
        Common::Scripts::EscapeRoom::Hint::RegisterHintComponents();
        GameManager::PlayingRoomId = "room1";
        // The canvas: root → body → container; one hint and one answer panel per hint name.
        t.WriteContent("Hint/HintCanvas.json", R"({"name": "HintCanvas", "children": [{"name": "Body", "children": [{"name": "Container"}]}]})");
        for (const char* name : {"HintA", "HintB", "HintC"})
            for (const char* kind : {"Hint", "Answer"})
                t.WriteContent(std::string("Hint/") + name + kind + ".json", std::string(R"({"name": ")") + name + " " + kind + R"("})");
    }

    // The managers' object as content JSON text.
    static std::string Managers(const HintRoom& room);

    // Loads the main scene, replacing the one before: a new start of the room.
    // The room's states are saved beforehand, so that the state store starts quietly and the log
    // holds only what the hint managers write.
    void Start(const HintRoom& room = {}) {
        Platform::SaveIntMap states;
        for (const std::string& name : room.states) states[name] = 0;
        t.save->Save(GameManager::RoomKey("AllStates"), states);
        t.save->Save(GameManager::RoomKey("ItemFirstGetStates"), Platform::SaveBoolMap{});
        t.world.LoadSceneNow(Platform::ParseScene(R"({"objects": [)" + Managers(room) + "]}", "room1/Scenes/Main.json"));
    }

    HintManager& Hints() const { return *HintManager::Instance(); }
    HintReleaseManager& Releases() const { return *HintReleaseManager::Instance(); }
    void SetState(const std::string& name, int value) { StateManager::Instance()->AllStates[name] = value; }
    // The active objects of this name, in scene order.
    std::vector<Platform::GameObject*> Named(const std::string& name) const {
        std::vector<Platform::GameObject*> found;
        t.world.ForEachActiveObject([&](Platform::GameObject& o) {
            if (o.Name() == name) found.push_back(&o);
            return false;
        });
        return found;
    }

    TestWorld t;
    Platform::LogCapture log;
};

}  // namespace Quillon::Testing
