#include "app/game/open_dialogs.h"

#include <set>

#include <nlohmann/json.hpp>

#include "common/escape_room/menu/how_to_canvas.h"
#include "common/tween/tween_setting.h"
#include "platform/core/log.h"
#include "platform/core/prototype.h"
#include "platform/files/file_bytes.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/sprite.h"

namespace Quillon::Game {

namespace fs = std::filesystem;
using Common::Scripts::EscapeRoom::UI::MainGame::Menu::HowToCanvas;

RoomTemplates::RoomTemplates(const std::string& room, const fs::path& played) {
    // An object knows its name, not the file it came from: the file is the template whose root
    // has that name, the room's first.
    Read(played, room + "/");
    Read(played.parent_path().parent_path() / "app", "");
}

void RoomTemplates::Read(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const fs::path relative = fs::relative(it->path(), folder);
        if (relative.begin()->string() == "Scenes" || relative.begin()->string() == "Localisation") continue;
        const nlohmann::json json = nlohmann::json::parse(Platform::ReadFileText(it->path()), nullptr, false);
        if (!json.is_object() || !json.contains("name") || !json["name"].is_string()) continue;
        Entry entry{prefix + fs::path(relative).replace_extension().generic_string(), false};
        if (const auto components = json.find("components"); components != json.end() && components->is_array())
            for (const auto& component : *components)
                if (component.is_object() && component.value("type", "") == "RoomBase") entry.view = true;
        byName_.emplace(json["name"].get<std::string>(), std::move(entry));
    }
}

std::string RoomTemplates::Find(const std::string& rootName, bool view) const {
    const auto [from, to] = byName_.equal_range(rootName);
    for (auto it = from; it != to; ++it)
        if (!view || it->second.view) return it->second.address;
    return "";
}

namespace {

DialogNode Take(const Platform::GameObject& o) {
    DialogNode node{o.Name(), {}, 0, {}};
    if (const auto* image = o.GetComponent<Platform::Image>(); image && image->sprite) node.sprite = image->sprite->address;
    if (const auto* howTo = o.GetComponent<HowToCanvas>()) node.howToPage = howTo->currentPage;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (!o.Child(i).IsDestroyRequested()) node.children.push_back(Take(o.Child(i)));
    return node;
}

// Makes `fresh`, new from its template, like `before`: the templates placed inside it since it
// opened are placed again, and the pictures set on it since are set again (from the reloaded
// content, so an edited picture shows edited), and a how-to turned to the page it was on.
void Restore(Platform::World& world, const RoomTemplates& templates, const DialogNode& before, Platform::GameObject& fresh) {
    if (auto* image = fresh.GetComponent<Platform::Image>(); image && !before.sprite.empty() && (!image->sprite || image->sprite->address != before.sprite)) {
        try {
            image->sprite = world.Content()->LoadAsset<Platform::Sprite>(before.sprite);
        } catch (const std::exception& e) {
            Platform::Log::Warning("watch: " + fresh.Path() + " is shown without its picture " + before.sprite + ": " + e.what());
        }
    }
    if (auto* howTo = fresh.GetComponent<HowToCanvas>(); howTo && before.howToPage > 0) howTo->StartOnPage(before.howToPage);
    std::vector<bool> matched(fresh.ChildCount(), false);
    for (const DialogNode& child : before.children) {
        Platform::GameObject* counterpart = nullptr;
        for (size_t i = 0; i < fresh.ChildCount() && !counterpart; ++i)
            if (!matched[i] && fresh.Child(i).Name() == child.name) {
                matched[i] = true;
                counterpart = &fresh.Child(i);
            }
        if (!counterpart) {
            // Not part of the template: placed in it since, from a template of its own (or, with
            // none to be found, removed by the edit).
            const std::string address = templates.Find(child.name);
            if (address.empty()) continue;
            counterpart = &world.Instantiate(address, &fresh);
        }
        Restore(world, templates, child, *counterpart);
    }
}

// Shows a dialog as its opener does: a body that does not start showing by itself is started.
void Show(Platform::GameObject& dialog) {
    if (dialog.ChildCount() == 0) return;
    auto* body = dialog.Child(0).GetComponent<Common::Scripts::Tween::TweenSetting>();
    if (body && !body->_doAutoStartShowing) body->StartShowingTweens(Common::Scripts::Tween::TweenSetting::Action{}, false);
}

}  // namespace

std::vector<DialogNode> TakeOpenRoots(const Platform::World& world) {
    std::vector<DialogNode> roots;
    for (const auto& root : world.ActiveScene().roots)
        if (root->ActiveSelf() && !root->IsDestroyRequested()) roots.push_back(Take(*root));
    return roots;
}

std::vector<std::string> ReopenDialogs(Platform::World& world, const RoomTemplates& templates, const std::vector<DialogNode>& before,
                                       const std::string& viewName) {
    std::multiset<std::string> present;
    for (const auto& root : world.ActiveScene().roots)
        if (!root->IsDestroyRequested()) present.insert(root->Name());
    std::vector<std::string> closed;
    for (const DialogNode& dialog : before) {
        if (dialog.name == viewName) continue;
        if (const auto it = present.find(dialog.name); it != present.end()) {
            present.erase(it);  // the scene brings it itself
            continue;
        }
        const std::string address = templates.Find(dialog.name);
        if (address.empty()) {
            Platform::Log::Warning("watch: no template of the room or the app is named '" + dialog.name + "' any more; that dialog is closed");
            closed.push_back(dialog.name);
            continue;
        }
        try {
            Platform::GameObject& fresh = world.Instantiate(address);
            Show(fresh);
            Restore(world, templates, dialog, fresh);
        } catch (const std::exception& e) {
            Platform::Log::Error("watch: the dialog " + address + " could not be opened again: " + e.what());
            closed.push_back(dialog.name);
        }
    }
    return closed;
}

}  // namespace Quillon::Game
