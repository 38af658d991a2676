// `escape soak --room ID [--taps N] [--seed S] [--data-dir DIR]`: a random-tap soak of a room
// (app/game/soak.h) on a fresh data folder; exits 0 only when it passed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/game/soak.h"

namespace CLI {
class App;
}

namespace Quillon::Game {

class SoakCommand {
public:
    // `contentRoot` holds the built "app" and "rooms" folders.
    SoakCommand(CLI::App& app, std::filesystem::path contentRoot);
    bool Parsed() const;
    int Run();

private:
    CLI::App* command_ = nullptr;
    std::string room_;
    int taps_ = SoakOptions{}.taps;
    uint64_t seed_ = SoakOptions{}.seed;
    std::string dataDir_;
    std::string contentRoot_;
    bool verbose_ = false;
};

}  // namespace Quillon::Game
