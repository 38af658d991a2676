// `escape walkthrough FILE [--data-dir DIR] [--screenshots DIR] [--lang CODE | --all-languages] [--debug]`:
// plays a walkthrough headless on a fresh data folder (or the given one) and exits 0 only when
// every step passed. With --all-languages it plays it once per language of the app, each on a
// fresh data folder with its screenshots in DIR/<Language>, and fails if any language fails.
#pragma once

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace Quillon::Game {

class WalkthroughCommand {
public:
    // `contentRoot` holds the built "app" and "rooms" folders.
    WalkthroughCommand(CLI::App& app, std::filesystem::path contentRoot);
    bool Parsed() const;
    int Run();

private:
    CLI::App* command_ = nullptr;
    std::string file_;
    std::string dataDir_;
    std::string screenshotDir_ = ".";
    std::string contentRoot_;
    bool noScreenshots_ = false;
    bool verbose_ = false;
    std::string language_;
    bool allLanguages_ = false;
    bool debug_ = false;
};

}  // namespace Quillon::Game
