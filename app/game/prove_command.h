// `escape prove --room ID [--out FILE] [--max-states N]`: explores the room's reachable states
// headless (app/game/escape_prover.h) on a fresh data folder and writes the shortest escape found
// as a walkthrough file; exits 0 only when the room is proven escapable with no dead end.
#pragma once

#include <filesystem>
#include <string>

#include "app/game/escape_prover.h"

namespace CLI {
class App;
}

namespace Quillon::Game {

class ProveCommand {
public:
    // `contentRoot` holds the built "app" and "rooms" folders.
    ProveCommand(CLI::App& app, std::filesystem::path contentRoot);
    bool Parsed() const;
    int Run();

private:
    CLI::App* command_ = nullptr;
    std::string room_;
    std::string out_;
    int maxStates_ = ProveOptions{}.maxStates;
    std::string contentRoot_;
    bool verbose_ = false;
};

}  // namespace Quillon::Game
