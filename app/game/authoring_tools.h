// The tools `escape play` gives a room's author: hot reload of the room being played (--watch)
// and the debug overlay (--debug: hit areas and the state inspector), hooked into the run's frame
// loop for as long as the run lasts.
#pragma once

#include <optional>
#include <string>

#include "app/game/room_reloader.h"
#include "platform/host/headless_host.h"

namespace Quillon::Game {

struct AuthoringOptions {
    bool debugKeys = false;  // AuthoringOverlay's keys show the hit areas and the inspector
    std::string room;
    std::optional<WatchedRoomFolders> watch;  // the room is played from watch->played and rebuilt on edits
};

// Nothing starts when the options ask for nothing. Throws std::filesystem::filesystem_error when
// the sources to watch cannot be read.
void StartAuthoringTools(Platform::HeadlessHost& host, const AuthoringOptions& options);

}  // namespace Quillon::Game
