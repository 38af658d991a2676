/*
 * Turns command-line options into walkthrough runs and their results into an exit code. The
 * constructor binds the options to members, so the object must stay at its address until parsing
 * is over, and Run reads those members afterwards. Run parses the walkthrough once, then plays it
 * either in a single language or once per listed language. The exit code is 2 when the file can't
 * be read, 1 when a step fails or a run throws, and 0 otherwise.
 */
#include "app/game/walkthrough_command.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/game/fresh_folder.h"
#include "app/game/game_session.h"
#include "app/game/walkthrough.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"

namespace Quillon::Game {

// The path given here becomes the default that --content-root overwrites when it is present.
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
                // Throwing here makes a bad code a parse error, so Run is not reached with it.
                // Without --lang, language_ stays empty and the session starts in its default
                // language.
                if (!code) throw CLI::ValidationError("--lang", "'" + value + "' is not a language code such as ja or en");
                language_ = *code;
            },
            "device language code the game starts in (en, ja, ko, pt, es, hi)")
        ->type_name("CODE");
    command_->add_flag("--all-languages", allLanguages_, "play it once in each language, screenshots in DIR/<Language>");
    command_->add_flag("--debug", debug_, "as escape play --debug: key steps of H and I show the hit areas and the state inspector");
}

bool WalkthroughCommand::Parsed() const { return command_->parsed(); }

int WalkthroughCommand::Run() {
    Walkthrough walkthrough;
    try {
        walkthrough = ReadWalkthroughFile(file_);
    } catch (const std::exception& e) {
        std::cerr << "escape: " << file_ << ": " << e.what() << "\n";
        return 2;
    }
    if (!verbose_) Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    try {
        if (!allLanguages_) {
            FreshFolder fresh("escape-walkthrough");
            // The fields are filled by position, so their order must follow WalkthroughOptions;
            // swapping the two flags would still compile.
            const WalkthroughOptions options{contentRoot_, dataDir_.empty() ? fresh.Path() : std::filesystem::path(dataDir_),
                                             screenshotDir_, !noScreenshots_, language_, debug_};
            return RunWalkthrough(walkthrough, options, std::cout).failed == 0 ? 0 : 1;
        }
        std::vector<std::string> failedLanguages;
        for (const char* code : {"en", "ja", "ko", "pt", "es", "hi"}) {
            const std::string language = StartLanguageName(code);
            std::cout << "== " << language << "\n";
            FreshFolder fresh("escape-walkthrough");
            // A given data folder gets a subfolder per language, so progress saved in one pass
            // does not carry into the next. The loop's code replaces language_, so --lang has no
            // effect here.
            const WalkthroughOptions options{contentRoot_, dataDir_.empty() ? fresh.Path() : std::filesystem::path(dataDir_) / language,
                                             std::filesystem::path(screenshotDir_) / language, !noScreenshots_, code, debug_};
            // A failed step does not stop the later languages, but an exception leaves the loop
            // and the closing summary is not printed.
            if (RunWalkthrough(walkthrough, options, std::cout).failed > 0) failedLanguages.push_back(language);
        }
        if (failedLanguages.empty()) {
            std::cout << "every language passed\n";
            return 0;
        }
        std::cout << "failed in:";
        for (const std::string& language : failedLanguages) std::cout << " " << language;
        std::cout << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "escape: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace Quillon::Game
