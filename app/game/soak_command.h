// `escape soak --room ID [--taps N] [--seed S] [--data-dir DIR]`: a random-tap soak of a room
// (app/game/soak.h) on a fresh data folder; exits 0 only when it passed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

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
    int taps_ = 1000;
    uint64_t seed_ = 1;
    std::string dataDir_;
    std::string contentRoot_;
    bool verbose_ = false;
};

}  // namespace Quillon::Game
