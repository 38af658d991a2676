#include "app/game/state_references.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "platform/content/content_json.h"
#include "platform/files/file_bytes.h"

namespace Quillon::Game {

namespace {

using Json = nlohmann::json;

// The components whose state names do not make the room behave: the store's own lists of every
// state, and the hint manager, which picks a hint only when the hint menu asks.
bool IsPassive(const Json& component) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return false;
    const std::string type = component["type"].get<std::string>();
    return type == "StateManager" || type == "HintManager";
}

bool IsView(const Json& object) {
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) return false;
    for (const Json& c : object["components"])
        if (c.is_object() && c.value("type", "") == "RoomBase") return true;
    return false;
}

// Component fields whose state the component reads once, when it starts, and never writes: the
// main game manager looks at the state that silences its music only as the scene starts.
bool ReadAtStartOnly(const std::string& type, const std::string& field) { return type == "MainGameManager" && field == "_checkStateForBgm"; }

struct Collected {
    std::set<std::string>* names;
    std::set<std::string>* texts;    // every text, for the template addresses among them
    std::set<std::string>* atStart;  // where the main scene's read-at-start fields go; null elsewhere
};

// The state names and texts `j` holds into `into`, those of a view object inside it into the
// view's own sets.
void Collect(const Json& j, const std::set<std::string>& states, Collected into, std::map<std::string, std::set<std::string>>& viewNames,
             std::map<std::string, std::set<std::string>>& viewTexts) {
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (states.contains(text)) into.names->insert(text);
        if (into.texts) into.texts->insert(text);
    } else if (j.is_object()) {
        if (IsPassive(j)) return;
        if (IsView(j)) {
            const std::string name = j.value("name", "");
            into = {&viewNames[name], &viewTexts[name], nullptr};
        }
        const std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : std::string{};
        for (const auto& [key, value] : j.items()) {
            Collected field = into;
            if (into.atStart && ReadAtStartOnly(type, key)) field.names = into.atStart;
            Collect(value, states, field, viewNames, viewTexts);
        }
    } else if (j.is_array()) {
        for (const Json& e : j) Collect(e, states, into, viewNames, viewTexts);
    }
}

}  // namespace

StateReferences::StateReferences(const std::filesystem::path& roomFolder, const std::vector<std::string>& stateList) {
    const std::set<std::string> states(stateList.begin(), stateList.end());
    // Every use of the state table in a script must index it with a literal name.
    static const std::regex literalUse(R"(AllStates\s*\[\s*["']|SetToAllStates\s*\(\s*["'])");
    static const std::regex anyUse(R"(AllStates\s*\[|SetToAllStates\s*\(|AllStates)");
    static const std::regex literal(R"re("([^"\\]*)"|'([^'\\]*)')re");
    std::map<std::string, std::set<std::string>> scripts;  // script address: the state names it may use
    std::set<std::string> otherTexts;                      // texts outside the views
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(roomFolder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        const std::filesystem::path address = roomFolder.filename() / std::filesystem::relative(file, roomFolder);
        if (file.extension() == ".lua") {
            std::set<std::string>& names = scripts[address.generic_string()];
            const std::string text = Platform::ReadFileText(file);
            const auto uses = std::distance(std::sregex_iterator(text.begin(), text.end(), anyUse), std::sregex_iterator());
            const auto literalUses = std::distance(std::sregex_iterator(text.begin(), text.end(), literalUse), std::sregex_iterator());
            if (uses != literalUses) names = states;  // it may name any of them
            for (auto m = std::sregex_iterator(text.begin(), text.end(), literal); m != std::sregex_iterator(); ++m) {
                const std::string name = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
                if (states.contains(name)) names.insert(name);
            }
            continue;
        }
        if (file.extension() != ".json") continue;
        const std::string folder = std::filesystem::relative(file, roomFolder).begin()->string();
        if (folder != "Scenes" && folder != "Prefabs") continue;  // walkthroughs and localisation are no part of the play
        const Json j = Platform::ParseContentJson(Platform::ReadFileText(file), file.string());
        const bool mainScene = std::filesystem::relative(file, roomFolder) == std::filesystem::path("Scenes/Main.json");
        Collect(j, states, {&always_, &otherTexts, mainScene ? &atStart_ : nullptr}, views_, texts_);
    }
    if (ec) everything_ = true;
    // A script counts where the objects it is attached to are: in the views that name it, and
    // everywhere when something else names it or nothing does.
    for (const auto& [script, names] : scripts) {
        bool inViews = false;
        for (auto& [view, texts] : texts_)
            if (texts.contains(script)) {
                views_[view].insert(names.begin(), names.end());
                inViews = true;
            }
        if (!inViews || otherTexts.contains(script)) always_.insert(names.begin(), names.end());
    }
}

std::optional<std::set<std::string>> StateReferences::CountingAtStart(const std::vector<std::string>& views) const {
    std::optional<std::set<std::string>> counting = Counting(views);
    if (counting) counting->insert(atStart_.begin(), atStart_.end());
    return counting;
}

std::optional<std::set<std::string>> StateReferences::Counting(const std::vector<std::string>& views) const {
    if (everything_) return std::nullopt;
    std::set<std::string> counting = always_;
    for (const std::string& view : views) {
        const auto it = views_.find(view);
        if (it == views_.end()) return std::nullopt;
        counting.insert(it->second.begin(), it->second.end());
    }
    return counting;
}

}  // namespace Quillon::Game
