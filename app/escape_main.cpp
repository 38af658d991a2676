// The game executable. `escape play` starts the game on the built-in content; a room's content
// comes from the content server of the deployment settings (by default the embedded folder the
// build packs, so no server process is needed) through the content cache of the data folder.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/game/authoring_tools.h"
#include "app/game/game_session.h"
#include "app/game/prove_command.h"
#include "app/game/registration.h"
#include "app/game/room_content.h"
#include "app/game/soak_command.h"
#include "app/game/walkthrough_command.h"
#include "common/escape_room/state/game_manager.h"
#include "platform/core/log.h"
#include "platform/device/data_folder_lock.h"
#include "platform/device/device_options.h"
#include "platform/host/headless_host.h"
#include "platform/host/run_builder.h"
#include "platform/push/local_push_messaging.h"
#include "platform/render/window_host.h"
#include "platform/save/save_store.h"
#include "platform/settings/deployment_settings.h"

using namespace Quillon::Platform;

namespace {

// The built-in content sits next to the executable once installed; a development build reads it
// from the source tree.
std::filesystem::path DefaultContentDir(const char* argv0) {
    std::error_code ec;
    const auto beside = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path() / "content";
    if (!ec && std::filesystem::is_directory(beside)) return beside;
    return ESCAPE_BUILTIN_CONTENT;
}

// The folders of a room played with --watch: its sources in the source tree the build compiles,
// the room in the built content beside the app's (what the build makes of those sources, so the
// watch and the build keep each other current), a staging folder beside that, and the content
// tool that rebuilds it (beside this program once installed, else the build's).
Quillon::Game::WatchedRoomFolders WatchFolders(const char* argv0, const std::filesystem::path& appContent, const std::string& room) {
    Quillon::Game::WatchedRoomFolders folders;
    const std::filesystem::path built = std::filesystem::weakly_canonical(appContent).parent_path();
    folders.sources = std::filesystem::path(ESCAPE_SOURCE_CONTENT) / "rooms" / room;
    folders.played = built / "rooms" / room;
    folders.staging = built.parent_path() / "content-watch" / "rooms" / room;
    std::error_code ec;
    const auto beside = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path() / "escape-content";
    folders.contentTool = !ec && std::filesystem::exists(beside) ? beside : std::filesystem::path(ESCAPE_CONTENT_TOOL);
    return folders;
}

// A mistyped command line exits with the usual status of a usage error.
constexpr int kUsageStatus = 2;
// Another copy of the game holds the data folder.
constexpr int kDataFolderBusyStatus = 4;
constexpr const char* kLogFileName = "escape.log";

// A frame count is a whole number of 1 or more; CLI11's own range check prints its bounds as
// floating-point numbers, which says nothing to a player.
std::string CheckFrameCount(std::string& value) {
    size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != value.size() || used == 0 || n < 1) return "'" + value + "' is not a number of frames; give a whole number, 1 or more";
    return "";
}

std::vector<CLI::App*> Commands(CLI::App& app) {
    return app.get_subcommands([](CLI::App*) { return true; });
}

// "play, walkthrough" from the commands the app was given.
std::string CommandNames(CLI::App& app) {
    std::string names;
    for (const CLI::App* command : Commands(app)) names += (names.empty() ? "" : ", ") + command->get_name();
    return names;
}

bool IsCommand(CLI::App& app, const std::string& word) {
    for (CLI::App* command : Commands(app))
        if (command->check_name(word)) return true;
    return false;
}

// What the first scene is and where it comes from.
struct FirstScene {
    std::string address;
    std::string room;  // when set and the address is the room's, it comes from the room's content
    bool fromBuild = false;  // the room's built content is in the content folders: nothing to download
};

// `--lang` is also the language the run starts in, until the start-up scene settles it.
void StartLanguage(Localisation& localisation, const DeviceOptions& options) {
    if (options.language) localisation.SetCurrentLanguage(Quillon::Game::StartLanguageName(*options.language));
}

// Starts loading the first scene: a built-in one at once, a room's once the room is downloaded.
// With `waitForRoom` (fixed-step runs, whose frames are counted for a screenshot) frames run until
// the room's scene is in place; otherwise the game's frames go on meanwhile. False (with a line on
// the terminal) when it failed; `failed` is set if it fails later.
bool StartFirstScene(HeadlessHost& host, RemoteContent& remote, const FirstScene& first, bool waitForRoom, std::shared_ptr<bool> failed) {
    if (!Quillon::Game::IsRoomScene(first.room, first.address) || first.fromBuild) {
        if (host.LoadScene(first.address)) return true;
        std::cerr << "escape: the scene '" << first.address << "' could not be loaded\n";
        return false;
    }
    auto opening = Quillon::Game::OpenRoomScene(remote, host.world(), first.room, first.address);
    opening.Then([failed, &host](OperationStatus status) {
        if (status == OperationStatus::Succeeded) return;
        *failed = true;
        host.Quit();
    });
    if (waitForRoom) host.FramesUntil([&opening] { return opening.IsDone(); });
    if (opening.IsDone() && !opening.Succeeded()) {
        std::cerr << "escape: " << opening.Error() << "\n";
        return false;
    }
    return true;
}

int RunHeadless(RunBuilder builder, const FirstScene& first, int frames, const DeviceOptions& options,
                const Quillon::Game::AuthoringOptions& authoring) {
    HeadlessHost host(builder.Build());
    StartLanguage(host.localisation(), options);
    Quillon::Game::StartAuthoringTools(host, authoring);
    auto failed = std::make_shared<bool>(false);
    if (!StartFirstScene(host, RemoteContent::Current(), first, true, failed)) return 1;
    host.Frames(frames);
    host.Quit();
    std::cout << "ran " << host.world().FrameCount() << " frames (" << host.world().Time() << " s of game time)\n"
              << DescribeScenes(host.world());
    return 0;
}

int RunWindow(RunBuilder builder, const FirstScene& first, const RunOptions& run, const DeviceOptions& options,
              const Quillon::Game::AuthoringOptions& authoring) {
    std::unique_ptr<WindowHost> host;
    try {
        WindowOptions window;
        window.pauseOnFocusLoss = !authoring.watch;
        host = std::make_unique<WindowHost>(std::move(builder), window);
    } catch (const WindowUnavailable& e) {
        std::cerr << "escape: " << e.what() << "\n";
        return 3;
    }
    StartLanguage(host->engine().localisation(), options);
    Quillon::Game::StartAuthoringTools(host->engine(), authoring);
    auto failed = std::make_shared<bool>(false);
    if (!StartFirstScene(host->engine(), RemoteContent::Current(), first, run.frames.has_value(), failed)) return 1;
    const bool ran = host->Run(run);
    return ran && !*failed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Room-escape game collection"};

    std::string contentDir = DefaultContentDir(argv[0]).string();
    std::string scene = "Start";
    int frames = 120;
    bool headless = false;
    CLI::App* play = app.add_subcommand("play", "start the game");
    play->add_option("--content", contentDir, "folder of the built-in content");
    CLI::Option* sceneOption = play->add_option("--scene", scene, "address of the first scene");
    std::string room;
    play->add_option("--room", room, "play this room: its title scene, unless --scene names another");
    CLI::Option* framesOption = play->add_option("--frames", frames, "how many frames to run, then exit (headless default: 120)")
                                    ->check(CLI::Validator(CheckFrameCount, "N"));
    std::string screenshot;
    play->add_option("--screenshot", screenshot, "write a PNG of the last frame here (with --frames)")->needs(framesOption);
    play->add_flag("--headless", headless, "run without a window on a fixed 1/60 s step");
    bool verbose = false;
    play->add_flag("--verbose", verbose, "print every log line, not only warnings and errors (the log file in the data folder has them all)");
    std::string settingsFile;
    play->add_option("--settings", settingsFile, "deployment settings file (default: settings.json of the built-in content)");
    DeviceOptions deviceOptions;
    AddDeviceOptions(*play, deviceOptions);
    bool watch = false, debug = false;
    play->add_flag("--watch", watch,
                   "for room authors, with --room: play the room from its built content, rebuild it on every edit of its sources "
                   "and reload it on the screen, keeping its states");
    play->add_flag("--debug", debug, "for room authors: H shows every hit area with its object's name, I the room's states and item flags (tap to change them)");
    std::vector<std::string> pushTokens, pushSenders;
    play->add_option("--push-token", pushTokens, "push messaging on this machine: deliver this registration token (repeatable)");
    play->add_option("--push-message", pushSenders, "push messaging on this machine: deliver a message from this sender (repeatable)");

    Quillon::Game::WalkthroughCommand walkthrough(app, DefaultContentDir(argv[0]).parent_path());
    Quillon::Game::SoakCommand soak(app, DefaultContentDir(argv[0]).parent_path());
    Quillon::Game::ProveCommand prove(app, DefaultContentDir(argv[0]).parent_path());

    if (argc > 1 && argv[1][0] != '-' && !IsCommand(app, argv[1])) {
        std::cerr << "escape: '" << argv[1] << "' is not a command; the commands are " << CommandNames(app)
                  << " (escape --help tells more)\n";
        return kUsageStatus;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : kUsageStatus;
    }
    if (app.get_subcommands().empty()) {
        std::cerr << "escape: a command is needed: " << CommandNames(app) << " (escape --help tells more)\n";
        return kUsageStatus;
    }

    if (walkthrough.Parsed()) return walkthrough.Run();
    if (soak.Parsed()) return soak.Run();
    if (prove.Parsed()) return prove.Run();

    if (play->parsed()) {
        if (watch && room.empty()) {
            std::cerr << "escape: --watch needs --room ID: the room whose sources are watched\n";
            return kUsageStatus;
        }
        Quillon::Game::RegisterGameTypes();
        if (!room.empty()) {
            // For room authors: straight into a room's title, as its tile on the home screen opens it.
            Quillon::GameManager::PlayingRoomId = room;
            if (sceneOption->count() == 0) scene = room + "/Scenes/Title";
        }
        auto device = std::make_unique<DesktopDevice>(deviceOptions, !headless);
        std::optional<DataFolderLock> folderLock;
        try {
            folderLock.emplace(device->DataFolder());
        } catch (const DataFolderBusy& e) {
            std::cerr << "escape: " << e.what() << ". Close it first, or start this one with --data-dir DIR to play on another folder.\n";
            return kDataFolderBusyStatus;
        } catch (const DataFolderUnwritable& e) {
            // The save store finds the same and plays on a copy in memory, telling the player.
            std::cerr << "escape: " << e.what() << "; playing on without saving\n";
        } catch (const std::runtime_error& e) {
            std::cerr << "escape: " << e.what() << "\n";
            return 1;
        }
        // The full log goes to the data folder, where it spoils no puzzle; the terminal shows
        // what went wrong.
        try {
            Log::WriteToFile(device->DataFolder() / kLogFileName, verbose ? LogLevel::Info : LogLevel::Warning);
        } catch (const std::runtime_error& e) {
            // Read-only or full storage: the game still plays, and the terminal keeps the log.
            std::cerr << "escape: " << e.what() << "; the log goes to the terminal only\n";
            if (!verbose) Log::SetConsoleLevel(LogLevel::Warning);
        }
        RunBuilder builder;
        builder.Device(std::move(device)).ContentFolder(contentDir);
        Quillon::Game::AuthoringOptions authoring;
        authoring.debugKeys = debug;
        authoring.room = room;
        if (watch) {
            authoring.watch = WatchFolders(argv[0], contentDir, room);
            // Before the download cache's folders: the built room is what plays.
            builder.ContentFolder(authoring.watch->played.parent_path());
        }
        if (!pushTokens.empty() || !pushSenders.empty()) {
            auto push = std::make_unique<LocalPushMessaging>();
            for (std::string& token : pushTokens) push->InjectToken(std::move(token));
            for (std::string& sender : pushSenders) {
                PushMessage message;
                message.From = std::move(sender);
                push->InjectMessage(std::move(message));
            }
            builder.Push(std::move(push));
        }
        try {
            builder.SettingsFile(settingsFile.empty() ? std::filesystem::path(contentDir) / DeploymentSettings::kFileName
                                                      : std::filesystem::path(settingsFile));
            if (!headless) {
                RunOptions run;
                if (framesOption->count() > 0) run.frames = frames;
                if (!screenshot.empty()) run.screenshot = screenshot;
                return RunWindow(std::move(builder), {scene, room, watch}, run, deviceOptions, authoring);
            }
            return RunHeadless(std::move(builder), {scene, room, watch}, frames, deviceOptions, authoring);
        } catch (const ContentError& e) {
            std::cerr << "escape: " << e.what() << "\n";
            return 1;
        } catch (const SaveError& e) {
            std::cerr << "escape: " << e.what() << "\n";
            return 1;
        } catch (const std::filesystem::filesystem_error& e) {
            std::cerr << "escape: " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}
