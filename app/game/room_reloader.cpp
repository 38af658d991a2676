#include "app/game/room_reloader.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "app/game/open_dialogs.h"
#include "common/escape_room/move/room_base.h"
#include "common/input/input_manager.h"
#include "common/escape_room/scene_managers/main_game_manager.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/item_panel_manager.h"
#include "platform/core/log.h"
#include "platform/files/child_process.h"
#include "platform/files/file_bytes.h"

namespace Quillon::Game {

namespace fs = std::filesystem;
using Common::Scripts::EscapeRoom::Room::RoomBase;
using Common::Scripts::EscapeRoom::SceneManagers::MainGameManager;
using Common::Scripts::EscapeRoom::State::StateManager;
using Common::Scripts::Input::InputManager;
using Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemPanelManager;

namespace {

// The report of `escape-content rebuild`, or a fault saying why there is none.
RoomRebuildResult ReadReport(const fs::path& report, const Platform::ChildExit& exit) {
    RoomRebuildResult result;
    const nlohmann::json json = nlohmann::json::parse(Platform::ReadFileText(report), nullptr, false);
    if (!exit.started || json.is_discarded() || !json.is_object()) {
        result.faults.push_back("the content tool did not rebuild the room: " +
                                (exit.error.empty() ? "exit status " + std::to_string(exit.status) : exit.error));
        return result;
    }
    for (const auto& fault : json.value("faults", nlohmann::json::array()))
        if (fault.is_string()) result.faults.push_back(fault.get<std::string>());
    for (const auto& file : json.value("changed", nlohmann::json::array()))
        if (file.is_string()) result.changed.emplace_back(file.get<std::string>());
    return result;
}

// The file's address inside the room: "Sprites/Views/north.png" of "study" -> "study/Sprites/Views/north".
std::string AddressOf(const std::string& room, const fs::path& file) {
    return room + "/" + fs::path(file).replace_extension().generic_string();
}

}  // namespace

RoomRebuilder ContentToolRebuilder(const WatchedRoomFolders& folders) {
    return [folders](const std::vector<fs::path>& edited) {
        const fs::path report = folders.staging.parent_path().parent_path() / "rebuild-report.json";
        std::error_code ec;
        fs::create_directories(report.parent_path(), ec);
        fs::remove(report, ec);
        std::vector<std::string> arguments = {folders.contentTool.string(), "rebuild",
                                              folders.sources.string(),     folders.played.string(),
                                              "--staging",                  folders.staging.string(),
                                              "--report",                   report.string()};
        for (const fs::path& file : edited) {
            arguments.push_back("--edited");
            arguments.push_back(file.generic_string());
        }
        // The tool's own log would bury the game's on the terminal; the faults come in the report.
        return ReadReport(report, Platform::RunChild(arguments, report.parent_path() / "rebuild.log"));
    };
}

RoomReloader::RoomReloader(Platform::World& world, Platform::ContentStore& content, std::string room, fs::path played,
                           std::unique_ptr<Platform::FileWatcher> watcher, RoomRebuilder rebuilder)
    : world_(world),
      content_(content),
      room_(std::move(room)),
      played_(std::move(played)),
      watcher_(std::move(watcher)),
      rebuilder_(std::move(rebuilder)) {}

RoomReloader::~RoomReloader() {
    if (running_.valid()) running_.wait();
}

void RoomReloader::Poll() {
    for (fs::path& file : watcher_->Poll()) waiting_.insert(std::move(file));
    if (!toReload_.empty()) {
        const auto* input = world_.FindFirstComponent<InputManager>();
        if (!input || input->CanInput() || world_.Time() - reloadDueSince_ > kGateWaitSeconds) {
            if (input && !input->CanInput()) Platform::Log::Warning("watch: the input gate has been closed for a while; reloading all the same");
            Reload({toReload_.begin(), toReload_.end()});
            toReload_.clear();
        }
    }
    if (running_.valid()) {
        if (running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        Apply(running_.get());
    }
    if (started_ && waiting_.empty()) return;
    // The first rebuild takes in everything: the sources may have been edited since the build.
    std::vector<fs::path> edited;
    if (started_) edited.assign(waiting_.begin(), waiting_.end());
    started_ = true;
    waiting_.clear();
    Platform::Log::Info("watch: rebuilding " + room_ + (edited.empty() ? "" : " (" + std::to_string(edited.size()) + " files edited)"));
    running_ = std::async(std::launch::async, rebuilder_, std::move(edited));
}

void RoomReloader::Apply(const RoomRebuildResult& result) {
    ++rebuilds_;
    faults_ = result.faults;
    if (!faults_.empty()) {
        // The played folder is as it was: the last good content goes on.
        for (const std::string& fault : faults_) Platform::Log::Error("watch: " + fault);
        Platform::Log::Error("watch: the edit is not played until the faults above are fixed");
        return;
    }
    if (result.changed.empty()) return;
    if (toReload_.empty()) reloadDueSince_ = world_.Time();
    toReload_.insert(result.changed.begin(), result.changed.end());
}

void RoomReloader::Reload(const std::vector<fs::path>& changed) {
    // The state store restores what it saved; a room played by a walkthrough or a player saves
    // the same way when the app goes to the background.
    if (auto* states = world_.FindFirstComponent<StateManager>()) {
        states->SaveStates();
        states->SaveItemFirstGetStates();
    }
    if (auto* manager = world_.FindFirstComponent<MainGameManager>()) manager->SaveTimer();
    std::string viewName;
    if (const RoomBase* view = world_.FindFirstComponent<RoomBase>()) viewName = view->gameObject().Root().Name();
    std::vector<DialogNode> open = TakeOpenRoots(world_);
    std::string selectedItem, detailItem;
    if (const auto* items = world_.FindFirstComponent<ItemPanelManager>()) {
        selectedItem = items->selectedItemName;
        detailItem = items->detailItemName;
    }

    std::set<std::string> addresses;
    for (const fs::path& file : changed) {
        // Scripts are named with their extension, everything else without.
        addresses.insert(AddressOf(room_, file));
        addresses.insert(room_ + "/" + file.generic_string());
    }
    content_.Forget(addresses);
    const std::string scene = world_.ActiveScene().name;
    ++reloads_;
    Platform::Log::Info("watch: reloading " + scene + (viewName.empty() ? "" : " at the view " + viewName));
    world_.LoadScene(scene).Then([this, viewName, scene, open = std::move(open), selectedItem, detailItem](const bool& loaded) {
        if (!loaded) {
            Platform::Log::Error("watch: " + scene + " could not be loaded again");
            return;
        }
        const RoomTemplates templates(room_, played_);
        if (!viewName.empty()) RestoreView(viewName, templates);
        ReopenDialogs(world_, templates, open, viewName);
        // The inventory starts with nothing selected and nothing close up before its first frame,
        // and has its items from the states only then.
        world_.scheduler().NextFrame([&world = world_, selectedItem, detailItem] { RestoreItemSelection(world, selectedItem, detailItem); });
    });
}

void RoomReloader::RestoreItemSelection(Platform::World& world, const std::string& selected, const std::string& detail) {
    auto* items = world.FindFirstComponent<ItemPanelManager>();
    if (!items) return;
    // Only items the reloaded room still gives; the close-up only if its dialog came back.
    if (!selected.empty() && items->createdItemButtons.contains(selected) && items->selectedItemName.empty())
        items->TapButton(selected, false);
    if (!detail.empty() && items->createdItemButtons.contains(detail) && world.FindWithTag(ItemPanelManager::kItemDetailImageTag))
        items->detailItemName = detail;
}

void RoomReloader::RestoreView(const std::string& viewName, const RoomTemplates& templates) {
    const RoomBase* first = world_.FindFirstComponent<RoomBase>();
    if (!first) return;
    Platform::GameObject& shown = first->gameObject().Root();
    if (shown.Name() == viewName) return;
    const std::string address = templates.Find(viewName, true);
    if (address.empty()) {
        Platform::Log::Warning("watch: no view template of the room is named '" + viewName + "' any more; the scene's first view is shown");
        return;
    }
    try {
        world_.Instantiate(address);
    } catch (const std::exception& e) {
        Platform::Log::Error("watch: the view " + address + " could not be shown again: " + e.what());
        return;
    }
    // The scene's own first view goes before it has started, so nothing of it runs.
    world_.Destroy(shown);
}

}  // namespace Quillon::Game
