// One run of the game without a window: the services of the run (device, save store, analytics,
// deployment settings, remote content) over one data folder, and the headless host over the
// built content. A room's scenes come from the content server named in the settings (the embedded
// default folder of the build), through the content cache of the data folder. The walkthrough
// runner makes a new session on the same data folder to restart the app.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/analytics/local_analytics.h"
#include "platform/device/headless_device.h"
#include "platform/host/headless_host.h"
#include "platform/remote/remote_content.h"
#include "platform/save/save_store.h"

namespace Quillon::Game {

struct SessionOptions {
    std::filesystem::path contentRoot;  // the built content: "app" and "rooms" folders
    std::filesystem::path dataDir;
    std::string room;   // becomes the played room id
    std::string scene;  // first scene address
    // A language code ("ja"): the device's language and the language the run starts in; empty
    // keeps the device's default and English.
    std::string language;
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
    Platform::HeadlessDevice& device() { return device_; }

private:
    SessionOptions options_;
    Platform::HeadlessDevice device_;
    std::unique_ptr<Platform::SaveStore> save_;
    std::unique_ptr<Platform::LocalAnalytics> analytics_;
    std::unique_ptr<Platform::HeadlessHost> host_;
    std::unique_ptr<Platform::RemoteContent> remote_;
    bool quit_ = false;
};

}  // namespace Quillon::Game
