#include "app/game/state_references.h"

#include <algorithm>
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

// Where what a piece of content names goes.
struct Sink {
    std::set<std::string>* names;  // the state names
    std::set<std::string>* texts;  // every text, for the script and template addresses among them
    bool mainScene = false;        // in the main scene's own objects
};

struct Reading {
    const std::set<std::string>& states;
    std::map<std::string, std::set<std::string>>& partNames;
    std::map<std::string, std::set<std::string>>& partTexts;
    std::set<std::string>& atStart;
    std::map<std::string, std::set<std::string>>& conditions;
};

void Collect(const Json& j, Sink into, Reading& r) {
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (r.states.contains(text)) into.names->insert(text);
        into.texts->insert(text);
    } else if (j.is_object()) {
        if (IsPassive(j)) return;
        if (IsView(j)) {
            const std::string name = j.value("name", "");
            into = {&r.partNames[name], &r.partTexts[name], false};
        }
        const std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : std::string{};
        for (const auto& [key, value] : j.items()) {
            Sink field = into;
            if (into.mainScene && ReadAtStartOnly(type, key)) field.names = &r.atStart;
            if (type == "ItemPanelManager" && key == "itemList" && value.is_array()) {
                for (const Json& item : value)
                    Collect(item, {&r.conditions[item.is_object() ? item.value("itemName", "") : std::string{}], into.texts, false}, r);
                continue;
            }
            Collect(value, field, r);
        }
    } else if (j.is_array()) {
        for (const Json& e : j) Collect(e, into, r);
    }
}

size_t Count(const std::string& text, const std::regex& pattern) {
    return static_cast<size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// The state names a script may use. A use of the state table must name its state by a literal text,
// by a literal followed by `..` ("Lamp" .. i: every state whose name starts so), or by a local
// variable set once, to such a text; a script that names a state any other way may use any of them.
std::set<std::string> ScriptStateNames(const std::string& text, const std::set<std::string>& states) {
    static const std::regex use(R"(AllStates\s*\[|SetToAllStates\s*\(|AllStates)");
    static const std::regex literalUse(R"re((AllStates\s*\[|SetToAllStates\s*\()\s*("[^"\\]*"|'[^'\\]*')\s*(\]|,|\.\.))re");
    static const std::regex variableUse(R"((AllStates\s*\[|SetToAllStates\s*\()\s*([A-Za-z_]\w*)\s*[\],])");
    static const std::regex literal(R"re("([^"\\]*)"|'([^'\\]*)')re");
    static const std::regex prefix(R"re(("([^"\\]*)"|'([^'\\]*)')\s*\.\.)re");
    static const std::regex textVariable(R"re(\blocal\s+([A-Za-z_]\w*)\s*=\s*("[^"\\]+"|'[^'\\]+')\s*(\.\.|;|\n))re");
    std::set<std::string> names;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), literal); m != std::sregex_iterator(); ++m)
        if (const std::string name = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str(); states.contains(name)) names.insert(name);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), prefix); m != std::sregex_iterator(); ++m) {
        const std::string start = (*m)[2].matched ? (*m)[2].str() : (*m)[3].str();
        if (start.empty()) return states;
        for (const std::string& state : states)
            if (state.starts_with(start)) names.insert(state);
    }
    std::set<std::string> textVariables;  // set once, to a literal or a literal followed by `..`
    for (auto m = std::sregex_iterator(text.begin(), text.end(), textVariable); m != std::sregex_iterator(); ++m) {
        const std::string variable = (*m)[1].str();
        if (Count(text, std::regex("\\b" + variable + "\\s*=[^=]")) == 1) textVariables.insert(variable);
    }
    size_t named = Count(text, literalUse);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), variableUse); m != std::sregex_iterator(); ++m) named += textVariables.contains((*m)[2].str());
    if (Count(text, use) != named) return states;
    return names;
}

bool Meets(const std::set<std::string>& a, const std::set<std::string>& b) {
    return std::any_of(a.begin(), a.end(), [&](const std::string& name) { return b.contains(name); });
}

}  // namespace

StateReferences::StateReferences(const std::filesystem::path& roomFolder, const std::vector<std::string>& stateList) {
    const std::set<std::string> states(stateList.begin(), stateList.end());
    std::map<std::string, std::set<std::string>> scripts;  // script address: the state names it may use
    std::map<std::string, std::set<std::string>> partTexts;
    std::map<std::string, std::string> templateParts;      // template address: the part its root is
    std::set<std::string> mainTexts, sceneTexts;           // texts of the main scene, and of the others
    Reading reading{states, parts_, partTexts, atStart_, conditions_};
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(roomFolder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        const std::filesystem::path relative = std::filesystem::relative(file, roomFolder);
        const std::filesystem::path address = roomFolder.filename() / relative;
        if (file.extension() == ".lua") {
            scripts[address.generic_string()] = ScriptStateNames(Platform::ReadFileText(file), states);
            continue;
        }
        if (file.extension() != ".json") continue;
        const std::string folder = relative.begin()->string();
        if (folder != "Scenes" && folder != "Prefabs") continue;  // walkthroughs and localisation are no part of the play
        const Json j = Platform::ParseContentJson(Platform::ReadFileText(file), file.string());
        if (folder == "Prefabs") {
            const std::string part = j.is_object() ? j.value("name", "") : std::string{};
            templateParts[std::filesystem::path(address).replace_extension().generic_string()] = part;
            Collect(j, {&parts_[part], &partTexts[part], false}, reading);
        } else if (relative == std::filesystem::path("Scenes/Main.json")) {
            if (j.is_object() && j.contains("objects") && j["objects"].is_array())
                for (const Json& root : j["objects"])
                    if (root.is_object() && root.contains("name") && root["name"].is_string()) mainRoots_.insert(root["name"].get<std::string>());
            Collect(j, {&always_, &mainTexts, true}, reading);
        } else {
            Collect(j, {&always_, &sceneTexts, false}, reading);
        }
    }
    if (ec) everything_ = true;
    // A script counts where the objects it is attached to are: in the parts that name it, and
    // everywhere when a scene names it or nothing does.
    for (const auto& [script, names] : scripts) {
        bool inParts = false;
        for (const auto& [part, texts] : partTexts)
            if (texts.contains(script)) {
                parts_[part].insert(names.begin(), names.end());
                inParts = true;
            }
        if (!inParts || mainTexts.contains(script) || sceneTexts.contains(script)) always_.insert(names.begin(), names.end());
    }
    // The parts the main scene starts with are built from their states as it starts.
    for (const auto& [address, part] : templateParts)
        if (mainTexts.contains(address)) atStart_.insert(parts_[part].begin(), parts_[part].end());
}

std::optional<std::vector<std::string>> StateReferences::PartsOf(const std::string& path) const {
    std::vector<std::string> parts;
    size_t begin = 0;
    bool inMainScene = false;
    for (size_t end = 0; end != std::string::npos; begin = end + 1) {
        end = path.find('/', begin);
        const std::string object = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (begin == 0) inMainScene = mainRoots_.contains(object);
        if (parts_.contains(object)) parts.push_back(object);
    }
    if (parts.empty() && !inMainScene) return std::nullopt;
    return parts;
}

std::optional<StateReferences::Counted> StateReferences::Counting(const std::vector<std::string>& parts) const {
    if (everything_) return std::nullopt;
    Counted counted{always_, {}};
    for (const std::string& part : parts) {
        const auto it = parts_.find(part);
        if (it == parts_.end()) return std::nullopt;
        counted.states.insert(it->second.begin(), it->second.end());
    }
    // What a tap here can write may change an item's condition, which the panel then reads whole.
    const std::set<std::string> writable = counted.states;
    for (const auto& [item, condition] : conditions_)
        if (Meets(condition, writable)) {
            counted.states.insert(condition.begin(), condition.end());
            counted.items.insert(item);
        }
    return counted;
}

std::optional<StateReferences::Counted> StateReferences::CountingAtStart(const std::vector<std::string>& parts) const {
    std::optional<Counted> counted = Counting(parts);
    if (!counted) return counted;
    counted->states.insert(atStart_.begin(), atStart_.end());
    for (const auto& [item, condition] : conditions_) {
        counted->states.insert(condition.begin(), condition.end());
        counted->items.insert(item);
    }
    return counted;
}

std::map<std::string, std::set<std::string>> StateReferences::OwnStates() const {
    std::map<std::string, std::set<std::string>> own;
    if (everything_) return own;
    std::map<std::string, int> partsNaming;
    for (const auto& [part, names] : parts_)
        for (const std::string& name : names) partsNaming[name]++;
    for (const auto& [part, names] : parts_)
        for (const std::string& name : names) {
            if (partsNaming[name] > 1 || always_.contains(name) || atStart_.contains(name)) continue;
            if (std::any_of(conditions_.begin(), conditions_.end(), [&](const auto& c) { return c.second.contains(name); })) continue;
            own[part].insert(name);
        }
    return own;
}

}  // namespace Quillon::Game
