/*
 * Offers the soak on the command line. The constructor ties the options to the members, parsing
 * fills them in, and Run copies them into SoakOptions and turns the outcome into an exit code. Run
 * is meant for after parsing, once Parsed says this subcommand was chosen.
 */
#include "app/game/soak_command.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/game/fresh_folder.h"
#include "app/game/soak.h"
#include "platform/core/log.h"

namespace Quillon::Game {

// CLI11 keeps references to the members, so this object must stay where it is until parsing is
// over.
SoakCommand::SoakCommand(CLI::App& app, std::filesystem::path contentRoot) : contentRoot_(contentRoot.string()) {
    command_ = app.add_subcommand("soak", "tap a room at random, headless, and fail on an error, a crash or a stuck room");
    command_->add_option("--room", room_, "the room to play (from its title)")->required();
    command_->add_option("--taps", taps_, "how many taps (default " + std::to_string(taps_) + ")")->check(CLI::PositiveNumber);
    command_->add_option("--seed", seed_, "the seed of the random steps (the same seed plays the same steps)");
    command_->add_option("--data-dir", dataDir_, "data folder to play on (default: a fresh one)");
    command_->add_option("--content-root", contentRoot_, "the built content (with app/ and rooms/)");
    command_->add_flag("--verbose", verbose_, "show the game's log lines too");
}

bool SoakCommand::Parsed() const { return command_->parsed(); }

int SoakCommand::Run() {
    if (!verbose_) Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    try {
        // Lives until RunSoak has returned, since the session may play on its path.
        FreshFolder fresh("escape-soak");
        SoakOptions options;
        options.contentRoot = contentRoot_;
        options.dataDir = dataDir_.empty() ? fresh.Path() : std::filesystem::path(dataDir_);
        options.room = room_;
        options.taps = taps_;
        options.seed = seed_;
        // A failed soak and an exception both give 1; the first is reported on standard output,
        // the second on standard error.
        return RunSoak(options, std::cout).passed ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "escape: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace Quillon::Game
