#include "app/game/walkthrough_command.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/game/walkthrough.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"

namespace Quillon::Game {
namespace {

// A fresh data folder under the system's temporary folder, removed afterwards.
class FreshFolder {
public:
    FreshFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("escape-walkthrough-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~FreshFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

WalkthroughCommand::WalkthroughCommand(CLI::App& app, std::filesystem::path contentRoot) : contentRoot_(contentRoot.string()) {
    command_ = app.add_subcommand("walkthrough", "play a walkthrough file headless and report each step");
    command_->add_option("file", file_, "the walkthrough (JSON)")->required()->check(CLI::ExistingFile);
    command_->add_option("--data-dir", dataDir_, "data folder to play on (default: a fresh one)");
    command_->add_option("--screenshots", screenshotDir_, "folder for the screenshots the steps take");
    command_->add_option("--content-root", contentRoot_, "the built content (with app/ and rooms/)");
    command_->add_flag("--no-screenshots", noScreenshots_, "skip screenshot steps (they pass)");
    command_->add_flag("--verbose", verbose_, "show the game's log lines too");
    command_
        ->add_option_function<std::string>(
            "--lang",
            [this](const std::string& value) {
                auto code = Platform::NormaliseLanguageCode(value);
                if (!code) throw CLI::ValidationError("--lang", "'" + value + "' is not a language code such as ja or en");
                language_ = *code;
            },
            "device language code the game starts in (en, ja, ko, pt, es, hi)")
        ->type_name("CODE");
}

bool WalkthroughCommand::Parsed() const { return command_->parsed(); }

int WalkthroughCommand::Run() {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Walkthrough walkthrough;
    try {
        walkthrough = ParseWalkthrough(text.str());
    } catch (const std::exception& e) {
        std::cerr << "escape: " << file_ << ": " << e.what() << "\n";
        return 2;
    }
    if (!verbose_) Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    FreshFolder fresh;
    WalkthroughOptions options{contentRoot_, dataDir_.empty() ? fresh.Path() : std::filesystem::path(dataDir_), screenshotDir_,
                               !noScreenshots_, language_};
    try {
        const WalkthroughResult r = RunWalkthrough(walkthrough, options, std::cout);
        return r.failed == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "escape: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace Quillon::Game
