/*
 * Hooks a `prove` subcommand into the command line and, when it was chosen, explores the room,
 * prints a report and turns the findings into an exit status. The constructor binds the options to
 * the members, the app's parse fills them, and only then do Parsed and Run have anything to go by.
 */
#include "app/game/prove_command.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "app/game/escape_prover.h"
#include "app/game/fresh_folder.h"
#include "platform/core/log.h"

namespace Quillon::Game {

// CLI11 writes parsed values through references to these members, so the object must stay alive
// and in place until parsing is over. The given root stands unless --content-root replaces it.
ProveCommand::ProveCommand(CLI::App& app, std::filesystem::path contentRoot) : contentRoot_(contentRoot.string()) {
    command_ = app.add_subcommand("prove", "explore every reachable state of a room, headless: is it escapable, and from where not");
    command_->add_option("--room", room_, "the room to prove")->required();
    command_->add_option("--out", out_, "write the shortest escape found here, as a walkthrough file");
    command_->add_option("--max-states", maxStates_, "explore at most this many state tables (default " + std::to_string(maxStates_) + ")")->check(CLI::PositiveNumber);
    command_->add_option("--content-root", contentRoot_, "the built content (with app/ and rooms/)");
    command_->add_flag("--verbose", verbose_, "show the game's log lines too");
}

bool ProveCommand::Parsed() const { return command_->parsed(); }

int ProveCommand::Run() {
    if (!verbose_) Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    try {
        // Lives until Run returns or throws into the catch below, so the prover's data is removed
        // either way.
        FreshFolder data("escape-prove");
        const ProveResult result = ProveEscape({contentRoot_, data.Path(), room_, maxStates_});
        WriteProveReport(room_, result, std::cout);
        if (!out_.empty() && result.escapable) {
            std::ofstream file(out_, std::ios::binary | std::ios::trunc);
            file << EscapeWalkthrough(room_, result);
            // One check covers a failed open too: writing to a stream that did not open leaves it
            // failed.
            if (!file) {
                std::cerr << "escape: cannot write " << out_ << "\n";
                return 1;
            }
            std::cout << "the escape is in " << out_ << "\n";
        }
        // An escape found alongside one dead end still gives 1, although its file has been
        // written.
        return result.complete && result.escapable && result.deadEnds.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "escape: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace Quillon::Game
