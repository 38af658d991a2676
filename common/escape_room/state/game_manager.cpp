/*
 * Builds save keys and scene addresses from the room id held at the moment of the call, all of
 * them through RoomKey.
 */
#include "common/escape_room/state/game_manager.h"

#include <stdexcept>

namespace Quillon {

std::string GameManager::RoomKey(std::string_view name) {
    std::string key = PlayingRoomId;
    key += '/';
    key += name;
    return key;
}

// With the id "room1", "Title" becomes "room1/Scenes/Title".
std::string GameManager::RoomScene(std::string_view sceneName) { return RoomKey("Scenes/" + std::string(sceneName)); }

}  // namespace Quillon

namespace Quillon::Common::Scripts::EscapeRoom::State {

std::string_view ToString(GameStateName name) {
    switch (name) {
        case GameStateName::doWatchHowto: return "doWatchHowto";
        case GameStateName::IsUnlockedOmake: return "IsUnlockedOmake";
        case GameStateName::IsRequestedReview: return "IsRequestedReview";
    }
    // Reached only when a number outside the enumerators, such as 3, was cast to the type.
    throw std::invalid_argument("GameStateName has no member numbered " + std::to_string(static_cast<int>(name)));
}

std::string SaveKey(GameStateName name) { return GameManager::RoomKey(ToString(name)); }

}  // namespace Quillon::Common::Scripts::EscapeRoom::State
