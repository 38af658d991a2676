/*
 * Builds the JSON text of one RoomManagers object whose three manager components are filled from a
 * HintRoom, ready to be placed in a scene or parsed as a template.
 */
#include "tests/common/escape_room/hint/hint_fixture.h"

#include <nlohmann/json.hpp>

namespace Quillon::Testing {

std::string HintManagersTest::Managers(const HintRoom& room) {
    // Starting from array() makes an empty puzzle list come out as [] and not as null.
    nlohmann::json puzzles = nlohmann::json::array();
    for (const auto& [hint, states] : room.puzzles) puzzles.push_back({{"targetHintName", hint}, {"clearCheckStateNames", states}});
    // The panels cover these three names whatever the room lists, so a name such as HintZ has no
    // entry.
    nlohmann::json panels = nlohmann::json::array();
    for (const char* name : {"HintA", "HintB", "HintC"})
        panels.push_back({{"key", name},
                          {"value", {{"hintPrefab", std::string("Hint/") + name + "Hint"}, {"answerPrefab", std::string("Hint/") + name + "Answer"}}}});
    const nlohmann::json managers = {
        {"name", "RoomManagers"},
        {"components",
         {{{"type", "StateManager"}, {"stateNameList", room.states}},
          {{"type", "HintManager"}, {"_hintCanvasPrefab", "Hint/HintCanvas"}, {"mysteryInfoList", puzzles}, {"hintAnswerUI", panels}},
          {{"type", "HintReleaseManager"}, {"hintNameList", room.hintNames}}}}};
    return managers.dump();
}

}  // namespace Quillon::Testing
