/*
 * Tells which rooms would lose their players' progress if the built content were published. For
 * each built room it finds the bundle in the server's manifest that holds the room's main scene,
 * unpacks it into a temporary folder and compares the list lengths of the two scenes. Only lengths
 * count, so a renamed entry goes unnoticed.
 */
#include "app/content_tool/published_lists.h"

#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/files/file_bytes.h"
#include "platform/remote/bundle_archive.h"
#include "platform/remote/content_manifest.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    if (auto bytes = Platform::ReadFileBytes(file)) return std::move(*bytes);
    throw std::runtime_error(file.string() + ": cannot be read");
}

// A missing field counts as an empty list, so adding a first name shows as a change from 0 to 1.
size_t ListLength(const nlohmann::json& component, const char* field) {
    return component.contains(field) && component[field].is_array() ? component[field].size() : 0;
}

void FindLists(const nlohmann::json& j, std::optional<RoomLists>& lists, size_t& hints) {
    if (j.is_array()) {
        for (const auto& v : j) FindLists(v, lists, hints);
        return;
    }
    if (!j.is_object()) return;
    if (j.contains("type") && j["type"].is_string()) {
        // The first StateManager met decides, and later ones are ignored.
        if (j["type"] == "StateManager" && !lists) lists = RoomLists{ListLength(j, "stateNameList"), ListLength(j, "itemNameList"), 0};
        // Kept apart from `lists`, because this component may be met before the StateManager has
        // created them.
        if (j["type"] == "HintReleaseManager") hints = ListLength(j, "hintNameList");
    }
    for (auto it = j.begin(); it != j.end(); ++it) FindLists(it.value(), lists, hints);
}

// A folder removed when it goes out of scope.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // The random name keeps runs at the same time out of each other's folder. The folder
        // itself is not created here.
        std::random_device random;
        path = fs::temp_directory_path() / ("escape-published-" + std::to_string(random()) + std::to_string(random()));
    }
    ~ScratchFolder() {
        // The overload with an error code is used because a destructor must not throw.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void Compare(const std::string& room, const char* list, size_t now, size_t published, std::vector<std::string>& out) {
    if (now != published)
        out.push_back(room + ": " + list + " has " + std::to_string(now) + " names where the published room has " + std::to_string(published));
}

}  // namespace

std::optional<RoomLists> ListsOfMainScene(const std::string& sceneJson) {
    const nlohmann::json j = nlohmann::json::parse(sceneJson, nullptr, false);
    std::optional<RoomLists> lists;
    size_t hints = 0;
    if (j.is_discarded()) return lists;
    FindLists(j, lists, hints);
    // Hints are added only once the whole scene has been searched; without a StateManager they are
    // dropped.
    if (lists) lists->hints = hints;
    return lists;
}

std::vector<std::string> ProgressResettingChanges(const fs::path& content, const fs::path& server) {
    std::vector<std::string> changes;
    const fs::path manifestFile = server / Platform::ContentManifest::kFileName;
    std::error_code ec;
    // With no manifest nothing has been published here, so there is no progress to lose.
    if (!fs::is_regular_file(manifestFile, ec) || !fs::is_directory(content / "rooms", ec)) return changes;
    const Platform::ContentManifest manifest = Platform::ContentManifest::Parse(ReadText(manifestFile));
    std::vector<fs::path> rooms;
    for (const auto& entry : fs::directory_iterator(content / "rooms"))
        if (entry.is_directory()) rooms.push_back(entry.path());
    std::sort(rooms.begin(), rooms.end());
    for (const fs::path& room : rooms) {
        const std::string id = room.filename().string();
        const std::string mainAddress = id + "/Scenes/Main";
        // Points into the manifest's own list, which outlives the loop. If several bundles name
        // the address, the last one is taken.
        const Platform::BundleEntry* published = nullptr;
        for (const Platform::BundleEntry& b : manifest.bundles)
            if (std::find(b.addresses.begin(), b.addresses.end(), mainAddress) != b.addresses.end()) published = &b;
        if (!published || !fs::is_regular_file(room / "Scenes/Main.json", ec)) continue;
        // Declared inside the loop, so each room's files are removed before the next is unpacked,
        // also when an exception leaves the loop.
        ScratchFolder scratch;
        try {
            Platform::UnpackBundle(server / published->file, scratch.path);
        } catch (const std::exception& e) {
            throw std::runtime_error("the published room " + id + " (" + published->file + ") cannot be read: " + e.what());
        }
        const auto before = ListsOfMainScene(ReadText(scratch.path / (mainAddress + ".json")));
        const auto now = ListsOfMainScene(ReadText(room / "Scenes/Main.json"));
        // Without a StateManager on both sides there are no lengths to compare.
        if (!before || !now) continue;
        Compare(id, "stateNameList", now->states, before->states, changes);
        Compare(id, "itemNameList", now->items, before->items, changes);
        Compare(id, "hintNameList", now->hints, before->hints, changes);
    }
    return changes;
}

}  // namespace Quillon::ContentTool
