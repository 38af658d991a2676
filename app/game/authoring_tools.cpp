/*
 * Creates the overlay and, when sources are watched, the room reloader, and drives both from one
 * frame step: the reloader polls first, its faults go to the overlay, and the overlay updates
 * last.
 */
#include "app/game/authoring_tools.h"

#include <memory>

#include "app/game/authoring_overlay.h"
#include "platform/files/file_watcher.h"

namespace Quillon::Game {

void StartAuthoringTools(Platform::HeadlessHost& host, const AuthoringOptions& options) {
    if (!options.debugKeys && !options.watch) return;
    struct Tools {
        std::unique_ptr<RoomReloader> reloader;
        std::unique_ptr<AuthoringOverlay> overlay;
    };
    // Shared with the frame step's function, whose copy is the one left after this call returns:
    // the tools live as long as that function is kept.
    auto tools = std::make_shared<Tools>();
    Platform::World& world = host.world();
    tools->overlay = std::make_unique<AuthoringOverlay>(world, options.debugKeys);
    if (options.watch)
        tools->reloader = std::make_unique<RoomReloader>(world, host.content(), options.room, options.watch->played,
                                                         Platform::WatchFolder(options.watch->sources), ContentToolRebuilder(*options.watch));
    // After the keyboard's and the pointer's own steps: the frame's keys and taps are known.
    world.AddFrameStep(Platform::FrameStep::Pointer, [tools] {
        if (tools->reloader) {
            tools->reloader->Poll();
            tools->overlay->ShowFaults(tools->reloader->Faults());
        }
        tools->overlay->Update();
    });
}

}  // namespace Quillon::Game
