// Hot reload for room authors (`escape play --room ID --watch`): the room is played from the
// room's built content, its sources are watched, and an edit is rebuilt (off the main thread, by
// the content tool, which validates before anything reaches the played folder). When the rebuild
// is clean, the room's states are saved, the content store forgets what changed, the scene on the
// screen is loaded again (the state store restores the states) and the view, the dialogs and the
// inventory's selection that were on the screen come back (open_dialogs.h). A rebuild with faults changes nothing: the faults are logged and shown, and the last
// good content keeps playing.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/content/content_store.h"
#include "platform/core/world.h"
#include "platform/files/file_watcher.h"

namespace Quillon::Game {

class RoomTemplates;

// What a rebuild made of an edit.
struct RoomRebuildResult {
    std::vector<std::string> faults;               // one line each; empty: the played room is current
    std::vector<std::filesystem::path> changed;    // files of the played room written or removed
};

// Rebuilds the room from its sources; `edited` are the source files changed (empty: all may
// have). Runs on a thread of its own, so it touches no game object.
using RoomRebuilder = std::function<RoomRebuildResult(const std::vector<std::filesystem::path>& edited)>;

struct WatchedRoomFolders {
    std::filesystem::path sources;      // "content/rooms/<id>"
    std::filesystem::path played;       // "<built content>/rooms/<id>"
    std::filesystem::path staging;      // "<folder>/rooms/<id>"
    std::filesystem::path contentTool;  // the escape-content program
};

// The content tool's `rebuild` in a child process.
RoomRebuilder ContentToolRebuilder(const WatchedRoomFolders& folders);

class RoomReloader {
public:
    // `room` is the room id; `played` its built folder, which the content store reads. Nothing is
    // rebuilt until the first Poll, which rebuilds everything once (the played folder may be older
    // than the sources).
    RoomReloader(Platform::World& world, Platform::ContentStore& content, std::string room, std::filesystem::path played,
                 std::unique_ptr<Platform::FileWatcher> watcher, RoomRebuilder rebuilder);
    ~RoomReloader();  // waits for a rebuild in progress
    RoomReloader(const RoomReloader&) = delete;
    RoomReloader& operator=(const RoomReloader&) = delete;

    // Once a frame: starts a rebuild of what was edited (one at a time; edits meanwhile wait for
    // the next), and applies a rebuild that has finished. A clean rebuild reloads once the input
    // gate is open: a scene replaced in the middle of an animation would leave its lock held.
    // A gate closed for longer than kGateWaitSeconds of game time is not waited for.
    void Poll();
    static constexpr double kGateWaitSeconds = 5;

    // The faults of the last rebuild (empty once a rebuild is clean).
    const std::vector<std::string>& Faults() const { return faults_; }
    // Rebuilds finished, and reloads started, since the start.
    int Rebuilds() const { return rebuilds_; }
    int Reloads() const { return reloads_; }

    // Saves the states, forgets the content behind `changed` (files of the played room), loads the
    // scene on the screen again and brings back the view and the dialogs that were shown.
    void Reload(const std::vector<std::filesystem::path>& changed);

private:
    void Apply(const RoomRebuildResult& result);
    void RestoreView(const std::string& viewName, const RoomTemplates& templates);
    // Selects again the item that was selected and names again the item shown close up.
    static void RestoreItemSelection(Platform::World& world, const std::string& selected, const std::string& detail);

    Platform::World& world_;
    Platform::ContentStore& content_;
    std::string room_;
    std::filesystem::path played_;
    std::unique_ptr<Platform::FileWatcher> watcher_;
    RoomRebuilder rebuilder_;
    std::future<RoomRebuildResult> running_;
    std::set<std::filesystem::path> waiting_;  // edits made while a rebuild ran
    std::set<std::filesystem::path> toReload_;  // rebuilt, waiting for the input gate
    double reloadDueSince_ = 0;
    bool started_ = false;
    std::vector<std::string> faults_;
    int rebuilds_ = 0;
    int reloads_ = 0;
};

}  // namespace Quillon::Game
