// One run of the game without a window: a run over one data folder and the built content
// (platform/host/run_builder.h), driven by the headless host. A room's scenes come from the content server named in the settings (the embedded
// default folder of the build), through the content cache of the data folder. The walkthrough
// runner makes a new session on the same data folder to restart the app.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/headless_device.h"
#include "platform/host/headless_host.h"

namespace Quillon::Game {

struct SessionOptions {
    std::filesystem::path contentRoot;  // the built content: "app" and "rooms" folders
    std::filesystem::path dataDir;
    std::string room;   // becomes the played room id
    std::string scene;  // first scene address
    // A language code ("ja"): the device's language and the language the run starts in; empty
    // keeps the device's default and English.
    std::string language;
    // Another content server than the settings name ("file:///..."); empty keeps theirs.
    std::string contentServerUrl = {};
    // Built rooms ("<content>/rooms") played as they are, before anything downloaded: a room
    // being rebuilt while it is played. Empty: rooms come from the content server.
    std::filesystem::path builtRooms = {};
};

// The localisation language that a device language code starts the run in: one of the six, and
// English for any other language.
std::string StartLanguageName(const std::string& code);

class GameSession {
public:
    // Throws std::runtime_error (or the services' own errors) when the run cannot be set up.
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the first scene (a room's after downloading the room, which frames run for meanwhile);
    // false (with an error line) when it could not be loaded.
    bool Start();
    // The app is closed: quit points run (states and timer are saved), then the world ends.
    void Quit();

    Platform::HeadlessHost& host() { return *host_; }
    Platform::HeadlessDevice& device() { return host_->run().Get<Platform::HeadlessDevice>(); }

private:
    SessionOptions options_;
    std::unique_ptr<Platform::HeadlessHost> host_;
    bool quit_ = false;
};

}  // namespace Quillon::Game
