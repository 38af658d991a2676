#include "app/content_tool/text_fit_check.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "app/game/text_faults.h"
#include "common/escape_room/state/game_manager.h"
#include "platform/content/content_store.h"
#include "platform/core/component_registry.h"
#include "platform/device/headless_device.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/host/run_builder.h"
#include "platform/localisation/localisation.h"
#include "platform/render/offscreen_picture.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

namespace {

// The portrait screen the game is laid out for.
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;

struct Scratch {
    fs::path path;
    Scratch() {
        std::random_device random;
        path = fs::temp_directory_path() / ("escape-textfit-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<fs::path> JsonUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string AddressOf(const fs::path& file, const fs::path& rooms) { return fs::relative(file, rooms).replace_extension("").generic_string(); }

class TextFitChecker {
public:
    TextFitChecker(const fs::path& room, const fs::path& appContent) : rooms_(room.parent_path()) {
        Platform::RunBuilder builder;
        builder.DataFolder(scratch_.path / "data").NoAnalyticsUpload().ContentFolder(rooms_);
        if (!appContent.empty()) builder.ContentFolder(appContent);
        host_ = std::make_unique<Platform::HeadlessHost>(builder.Build());
        host_->run().Get<Platform::HeadlessDevice>().SetScreenSize(kScreenWidth, kScreenHeight);
        picture_ = std::make_unique<Platform::OffscreenPicture>(kScreenWidth, kScreenHeight, appContent);
        GameManager::PlayingRoomId = room.filename().string();
    }
    ~TextFitChecker() { host_->Quit(); }

    void Scene(const fs::path& file) {
        const std::string address = AddressOf(file, rooms_);
        if (!host_->LoadScene(address)) return;  // a load fault, reported by the loader's check
        Draw(file, "", "");
    }

    // The template placed over the room's main scene (its managers are what the template's
    // components look for, as in play). Templates of objects in the world rather than on a canvas
    // (the views and what they place) are drawn with the scenes that show them.
    void Template(const fs::path& file) {
        const std::string address = AddressOf(file, rooms_);
        Platform::World& world = host_->world();
        Platform::GameObject* placed = nullptr;
        Platform::GameObject* canvas = nullptr;
        try {
            const auto loaded = world.Content()->LoadTemplate(address);
            if (!loaded->root.rect) return;
            const bool ownCanvas = std::any_of(loaded->root.components.begin(), loaded->root.components.end(),
                                               [](const Platform::ComponentPrototype& c) { return c.type && c.type->name == "Canvas"; });
            if (!ownCanvas) {
                canvas = &world.CreateObject(kCanvasName);
                canvas->transform().EnsureRect() = {{}, {}, {0, 0}, {1, 1}, {0.5f, 0.5f}};
                canvas->AddComponent<Platform::Canvas>();
                canvas->AddComponent<Platform::CanvasScaler>();
            }
            placed = &world.Instantiate(*loaded, canvas);
        } catch (const std::exception&) {
            if (canvas) world.Destroy(*canvas);
            host_->Frames(1);
            return;  // a load fault, reported by the loader's check
        }
        Draw(file, placed->Path(), canvas ? std::string(kCanvasName) + "/" : "");
        world.Destroy(canvas ? *canvas : *placed);
        host_->Frames(1);
    }

    // The room's main scene on the screen again, its loading panel gone; false when it does not load.
    bool Main() {
        if (!host_->LoadScene(GameManager::PlayingRoomId + "/Scenes/Main")) return false;
        host_->Seconds(3);
        return true;
    }

    std::vector<RoomFault> Faults() { return std::move(faults_); }

private:
    static constexpr const char* kCanvasName = "TextFitCanvas";

    // Draws what is on the screen once per language and notes every label under `under` (a
    // path; empty: all) that did not draw cleanly, once per label and language, named without
    // `prefix`.
    void Draw(const fs::path& file, const std::string& under, const std::string& prefix) {
        Platform::Localisation& localisation = host_->localisation();
        const std::string relative = fs::relative(file, rooms_).generic_string();
        std::vector<std::string> languages = localisation.Languages();
        if (languages.empty()) languages.push_back("English");  // texts authored without terms
        for (const std::string& language : languages) {
            localisation.SetCurrentLanguage(language);
            host_->Frames(2);
            picture_->Draw(host_->world());
            for (const Platform::TextFault& f : picture_->TextFaults()) {
                if (!under.empty() && f.objectPath != under && !f.objectPath.starts_with(under + "/")) continue;
                std::string message = Game::DescribeTextFault(host_->world(), f, language);
                std::string object = f.objectPath.starts_with(prefix) ? f.objectPath.substr(prefix.size()) : f.objectPath;
                // The object path is the fault's own field; the message keeps the rest.
                message = message.substr(f.objectPath.size() + 2) + ": shorten the text or give the label more room";
                if (f.missingGlyphs > 0) message += " (or add a font with the characters to Fonts/)";
                if (seen_.insert(relative + "\n" + object + "\n" + message).second)
                    faults_.push_back({relative, 0, object, "TextLabel.text", message});
            }
        }
        localisation.SetCurrentLanguage("English");
    }

    Scratch scratch_;
    fs::path rooms_;
    std::unique_ptr<Platform::HeadlessHost> host_;
    std::unique_ptr<Platform::OffscreenPicture> picture_;
    std::vector<RoomFault> faults_;
    std::set<std::string> seen_;
};

}  // namespace

std::vector<RoomFault> CheckTextsFit(const fs::path& room, const fs::path& appContent, const std::set<fs::path>* onlyTemplates) {
    TextFitChecker checker(room, appContent);
    for (const fs::path& file : JsonUnder(room / "Scenes")) checker.Scene(file);
    std::vector<fs::path> templates = JsonUnder(room / "Prefabs");
    if (onlyTemplates)
        std::erase_if(templates, [&](const fs::path& file) { return !onlyTemplates->contains(fs::relative(file, room)); });
    if (!templates.empty() && checker.Main()) {
        for (const fs::path& file : templates) checker.Template(file);
    }
    return checker.Faults();
}

}  // namespace Quillon::ContentTool
