// The id of the room being played, and the per-room flags kept outside the state table. Every
// per-room save key and room scene address is built from the room id.
#pragma once

#include <string>
#include <string_view>

namespace Quillon {

class GameManager {
public:
    GameManager() = delete;

    // The catalogue id of the room being played; empty until the home screen opens a room, then
    // kept across scene changes until another room is opened.
    static inline std::string PlayingRoomId;

    // "<PlayingRoomId>/<name>": the save key of a per-room value, read at the moment it is used.
    static std::string RoomKey(std::string_view name);
    // "<PlayingRoomId>/Scenes/<sceneName>": the address of one of the room's own scenes ("Title",
    // "Main"), read at the moment it is loaded.
    static std::string RoomScene(std::string_view sceneName);
};

}  // namespace Quillon

namespace Quillon::Common::Scripts::EscapeRoom::State {

// Per-room flags saved as booleans under "<roomId>/<member name>".
enum class GameStateName {
    doWatchHowto = 0,       // the how-to panels were seen in this room
    IsUnlockedOmake = 1,    // the bonus game of this room is released
    IsRequestedReview = 2,  // nothing reads or writes it; listed so the members keep their numbers
};

// The member's name as text ("doWatchHowto").
std::string_view ToString(GameStateName name);
// The flag's save key for the room being played ("room1/doWatchHowto").
std::string SaveKey(GameStateName name);

}  // namespace Quillon::Common::Scripts::EscapeRoom::State
