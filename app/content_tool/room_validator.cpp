/*
 * Gathers a room's faults into one list, so a single run reports as many as it can. ValidateRoom
 * first loads scenes and templates through a CheckingStore, then walks the same files as plain
 * JSON, collecting used and declared names over all of them before comparing, so a name may be
 * used in one file and declared in another. Scripts, pictures and texts follow, and a focus
 * narrows only the text drawing. ValidateRoomFolder and ValidateBuiltRooms find or build the
 * folders and call ValidateRoom, while CheckRoomTerms reads the sources instead of the built room.
 */
#include "app/content_tool/room_validator.h"

#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "app/content_tool/content_build.h"
#include "app/content_tool/picture_sizes.h"
#include "app/content_tool/script_events.h"
#include "app/content_tool/text_fit_check.h"
#include "platform/content/content_error.h"
#include "platform/content/content_store.h"
#include "platform/core/component_registry.h"
#include "platform/files/file_bytes.h"
#include "platform/localisation/term_files.h"
#include "platform/scripting/script_sandbox.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

namespace {

using OrderedJson = nlohmann::ordered_json;

// The name families of a room: each is declared in one list of the room and used by many fields.
enum class Family { State, Item, Hint, Difference };

// The two parts of the message for an undeclared name, as in "the state 'open' is not declared:
// add it to StateManager.stateNameList of the room".
struct FamilyInfo {
    const char* noun;
    const char* declaredIn;  // where an author adds a missing name
};

FamilyInfo Describe(Family f) {
    switch (f) {
        case Family::State: return {"state", "StateManager.stateNameList"};
        case Family::Item: return {"item", "StateManager.itemNameList"};
        case Family::Hint: return {"hint", "HintReleaseManager.hintNameList"};
        case Family::Difference: return {"difference", "OmakeManager.findSets"};
    }
    // Reached only by a value outside the switch. A family added to the enum without a case here
    // would give messages with a blank noun and no list to add the name to.
    return {"", ""};
}

// Fields whose string values (or every string of whose lists) name a member of a family. Record
// fields (StateSet.stateName, ItemDef.itemName) are matched by their own name wherever the
// record sits.
const std::map<std::string, Family> kNameFields = {
    {"stateName", Family::State},
    {"ownState", Family::State},
    {"afterState", Family::State},
    {"observableStates", Family::State},
    {"rejudgeValidColliderStates", Family::State},
    {"clearCheckStateNames", Family::State},
    {"analyticsClearMysteryStateNameList", Family::State},
    {"_checkStateForBgm", Family::State},
    {"consumeItems", Family::State},  // consuming an item sets its "used" state
    {"itemName", Family::Item},
    {"checkSelectedItemNames", Family::Item},
    {"firstItemName", Family::Item},
    {"secondItemName", Family::Item},
    {"targetHintName", Family::Hint},
    {"diffName", Family::Difference},
};
// Key/value tables whose keys name a member of a family.
const std::map<std::string, Family> kNameKeyedTables = {
    {"specialInitStates", Family::State},
    {"mysteryAnswerSet", Family::State},
    {"extraChangeStateSets", Family::State},
    {"changeStateSets", Family::State},
    {"hintAnswerUI", Family::Hint},
};

// Uses are stored with their place and judged only after all files are walked, because the
// declaring list may sit in a later file.
struct NameUse {
    Family family;
    std::string name;
    RoomFault at;  // where it is used; the message is filled in when it is a fault
};

// The result carries its own surrounding quotes, so callers put it into JSON text as it is.
std::string Escape(const std::string& s) { return nlohmann::json(s).dump(); }

// Walks one scene or template file in document order, so the n-th visit of a key is the n-th
// time the key is written in the text, which gives every use its line.
class FileWalker {
public:
    FileWalker(std::string file, const std::string& text) : file_(std::move(file)) {
        static const std::regex key(R"re("((?:[^"\\]|\\.)*)"\s*:)re");
        int line = 1;
        size_t counted = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
            const size_t at = static_cast<size_t>(it->position());
            line += static_cast<int>(std::count(text.begin() + static_cast<long>(counted), text.begin() + static_cast<long>(at), '\n'));
            counted = at;
            keyLines_[(*it)[1].str()].push_back(line);
        }
    }

    // Every name a field uses, and every name the file declares.
    void Walk(const OrderedJson& root, std::vector<NameUse>& uses, std::map<Family, std::set<std::string>>& declared,
              std::set<std::string>& hintPanels) {
        // Results are added to the caller's containers, which gather the names of several files.
        // The visit counts in seen_ are not reset, so a walker serves one Walk over the text it
        // was built from.
        uses_ = &uses;
        declared_ = &declared;
        hintPanels_ = &hintPanels;
        Visit(root, "", "", "");
    }

private:
    // Gives the line of the next unread occurrence of the key and moves on. A key that was not
    // found in the text, or was asked for more often than it is written, gives 0, which means no
    // line.
    int NextLine(const std::string& key) {
        auto it = keyLines_.find(key);
        if (it == keyLines_.end()) return 0;
        const size_t n = seen_[key]++;
        return n < it->second.size() ? it->second[n] : 0;
    }

    // Takes a single string or a list of strings. Every entry of a list gets the line of the
    // field's key, not its own, and values that are not strings are passed over.
    void Use(Family f, const OrderedJson& value, const std::string& path, const std::string& field, int line) {
        auto add = [&](const OrderedJson& v) {
            if (v.is_string()) uses_->push_back({f, v.get<std::string>(), {file_, line, path, field, ""}});
        };
        if (value.is_array())
            for (const auto& v : value) add(v);
        else
            add(value);
    }

    void VisitObject(const OrderedJson& j, const std::string& objectPath, const std::string& type, const std::string& field) {
        std::string path = objectPath;
        std::string componentType = type;
        // Any of these three keys marks a game object, which extends the object path. Other
        // objects are components or records and keep the path of the object that holds them.
        const bool isObject = j.contains("components") || j.contains("children") || j.contains("template");
        if (isObject) {
            std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
            // A placed template without a name of its own appears in the path under its template
            // address.
            if (name.empty() && j.contains("template") && j["template"].is_string()) name = j["template"].get<std::string>();
            // A child "Door" under "Root" gives "Root/Door"; the outermost object gives just its
            // name.
            path = objectPath.empty() ? name : objectPath + "/" + name;
            // The object's own keys must not be reported as fields of a component further out.
            componentType.clear();
        } else if (j.contains("type") && j["type"].is_string() && field == "components") {
            // "type" names a component only for an entry of a "components" list. A record inside a
            // component may have a "type" field too, and it keeps the enclosing component's type.
            componentType = j["type"].get<std::string>();
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // Called exactly once per key and before going into its value, the order in which the
            // keys are written. A skipped or repeated call would shift the line of every later key
            // of the same name.
            const int line = NextLine(key);
            const std::string fieldName = componentType.empty() ? key : componentType + "." + key;
            const OrderedJson& value = it.value();
            if (!componentType.empty()) {
                // A list declares names only inside its own component; the same key in another
                // component declares nothing.
                if (componentType == "StateManager" && key == "stateNameList") Declare(Family::State, value);
                if (componentType == "StateManager" && key == "itemNameList") Declare(Family::Item, value);
                if (componentType == "HintReleaseManager" && key == "hintNameList") Declare(Family::Hint, value);
            }
            // The lookup uses the bare key, while the fault shows the qualified one: a "stateName"
            // in a record within StateManager is found as "stateName" and reported as
            // "StateManager.stateName".
            if (auto f = kNameFields.find(key); f != kNameFields.end()) Use(f->second, value, path, fieldName, line);
            const auto table = kNameKeyedTables.find(key);
            const bool findSets = key == "findSets";
            if ((table != kNameKeyedTables.end() || findSets) && value.is_array()) {
                // Names in a table sit in the "key" of each entry. For findSets they are
                // declarations of differences, for the other tables uses of names declared
                // elsewhere.
                Visit(value, path, componentType, fieldName, [&](const OrderedJson& entry, int keyLine) {
                    if (!entry.contains("key")) return;
                    if (findSets) {
                        Declare(Family::Difference, entry["key"]);
                    } else {
                        Use(table->second, entry["key"], path, fieldName, keyLine);
                        // Remembers which hints have panels, so ValidateRoom can compare them with
                        // the hints that fields target.
                        if (key == "hintAnswerUI" && entry["key"].is_string()) hintPanels_->insert(entry["key"].get<std::string>());
                    }
                });
                // The table's entries have been visited already. Falling through would walk them
                // again, doubling their uses and using up the line counts.
                continue;
            }
            // For a game object the bare key is passed on, because VisitObject recognises
            // components by the field being exactly "components".
            Visit(value, path, componentType, isObject ? key : fieldName);
        }
    }

    // Visits a key/value table's entries, handing each to `onEntry` with the line of its "key".
    template <class OnEntry>
    void Visit(const OrderedJson& table, const std::string& path, const std::string& type, const std::string& field, OnEntry onEntry) {
        for (const auto& entry : table) {
            if (!entry.is_object()) {
                // An entry that is not an object has no "key" to hand over, so it is walked like
                // any other value.
                Visit(entry, path, type, field);
                continue;
            }
            int keyLine = 0;
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                const int line = NextLine(it.key());
                // The value of "key" is left to onEntry. The entry's other values are walked here,
                // so names nested in them are found as well.
                if (it.key() == "key") keyLine = line;
                else Visit(it.value(), path, type, field);
            }
            // Runs after the loop because "key" may be written after other members, and its line
            // is known only then.
            onEntry(entry, keyLine);
        }
    }

    void Visit(const OrderedJson& j, const std::string& path, const std::string& type, const std::string& field) {
        if (j.is_object()) VisitObject(j, path, type, field);
        else if (j.is_array())
            for (const auto& v : j) Visit(v, path, type, field);
    }

    void Declare(Family f, const OrderedJson& value) {
        if (value.is_string()) (*declared_)[f].insert(value.get<std::string>());
        else if (value.is_array())
            for (const auto& v : value)
                if (v.is_string()) (*declared_)[f].insert(v.get<std::string>());
    }

    std::string file_;
    std::map<std::string, std::vector<int>> keyLines_;
    std::map<std::string, size_t> seen_;
    std::vector<NameUse>* uses_ = nullptr;
    std::map<Family, std::set<std::string>>* declared_ = nullptr;
    std::set<std::string>* hintPanels_ = nullptr;
};

// A load error reads "<file>: <object path>: <field>: <message>"; the file is split off so the
// fault names it like every other.
RoomFault LoadFault(const std::string& file, const std::string& error) {
    // The whole error is the message to begin with, so nothing is lost when it does not start with
    // the file name.
    RoomFault fault{file, 0, "", "", error};
    if (error.starts_with(file + ": ")) fault.message = error.substr(file.size() + 2);
    // A misspelt field is the most common load fault: name the fields the type has.
    static const std::regex unknownField(R"(([A-Za-z0-9_]+)\.[A-Za-z0-9_]+: unknown field$)");
    std::smatch m;
    // For "Door: RoomBase.foo: unknown field" the match yields RoomBase, and the message gains ":
    // RoomBase has " and its field names. A type the registry does not find leaves the message as
    // it was.
    if (std::regex_search(fault.message, m, unknownField))
        if (const auto* type = Platform::ComponentRegistry::Instance().Find(m[1].str())) {
            std::string names;
            for (const auto& field : type->fields) names += (names.empty() ? "" : ", ") + field.name;
            fault.message += ": " + type->name + " has " + (names.empty() ? "no fields" : names);
        }
    return fault;
}

// The game's content store, except that addresses kept for later must resolve now.
class CheckingStore : public Platform::ContentStore {
public:
    // Throws the same error type that ValidateRoom catches around each load, so an address that
    // does not resolve becomes a fault of the file being loaded.
    void CheckLaterAddress(const std::string& address, const std::vector<std::string>& extensions) const override {
        if (!Resolve(address, extensions))
            throw Platform::ContentError("no template at address '" + address + "': correct the address or add the template");
    }
};

std::vector<fs::path> JsonFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder counts as one without files, so a room may lack Prefabs.
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the order of the faults the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The event names authored in fields (a TweenSetting's customEventName) anywhere in `j`.
void CollectAuthoredEvents(const OrderedJson& j, std::set<std::string>& events) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // An empty name is no event. The walk goes on into every value, so names at any depth
            // are collected.
            if (it.key() == "customEventName" && it.value().is_string() && !it.value().get<std::string>().empty())
                events.insert(it.value().get<std::string>());
            CollectAuthoredEvents(it.value(), events);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectAuthoredEvents(v, events);
    }
}

// The address is the path below the rooms folder without its extension:
// rooms/study/Scenes/Main.json becomes "study/Scenes/Main".
std::string AddressOf(const fs::path& file, const fs::path& rooms) {
    return fs::relative(file, rooms).replace_extension("").generic_string();
}

}  // namespace

std::string RoomFault::ToString() const {
    std::string s = file;
    // Empty parts are left out along with their separators: a fault with neither line, object nor
    // field reads "study/Scenes/Main.json: message".
    if (line > 0) s += ":" + std::to_string(line);
    if (!object.empty()) s += ": " + object;
    if (!field.empty()) s += ": " + field;
    return s + ": " + message;
}

std::string RoomFault::ToJson() const {
    return "{\"file\": " + Escape(file) + ", \"line\": " + std::to_string(line) + ", \"object\": " + Escape(object) +
           ", \"field\": " + Escape(field) + ", \"message\": " + Escape(message) + "}";
}

std::string FaultsToJson(const std::vector<RoomFault>& faults) {
    std::string out = "[";
    // The separator goes before each fault, so none trails after the last. An empty list gives
    // "[]".
    for (size_t i = 0; i < faults.size(); ++i) out += (i ? ",\n " : "\n ") + faults[i].ToJson();
    return out + (faults.empty() ? "]" : "\n]");
}

namespace {

// What of the room's texts an edit in `focus` can have moved; nothing when `all` stays false and
// `templates` empty.
struct TextFitWork {
    bool all = false;
    bool scenes = false;
    std::set<fs::path> templates;
};

// The templates whose files name one of `terms`; false when some term is named by no scene or
// template of the room.
bool TemplatesNaming(const fs::path& room, const std::set<std::string>& terms, std::set<fs::path>& templates) {
    // Holds only members of `terms`, so equal sizes at the end mean that each term was found
    // somewhere.
    std::set<std::string> named;
    for (const char* folder : {"Scenes", "Prefabs"})
        for (const fs::path& file : JsonFilesUnder(room / folder)) {
            const std::string text = Platform::ReadFileText(file);
            // The quotes make it a match of the whole string: "door" is not found in "door_open".
            // The term may be quoted in any field, which at worst draws a template more than
            // needed.
            for (const std::string& term : terms)
                if (text.find("\"" + term + "\"") != std::string::npos) {
                    named.insert(term);
                    // Relative to the room, the same form as the paths in the focus, so both kinds
                    // fit in one set. Scenes are not listed, as they are drawn whole or not at
                    // all.
                    if (std::string(folder) == "Prefabs") templates.insert(fs::relative(file, room));
                }
        }
    return named.size() == terms.size();
}

TextFitWork TextsToDraw(const std::optional<ValidationFocus>& focus, const fs::path& room) {
    TextFitWork work;
    if (!focus) {
        work.all = true;
        return work;
    }
    for (const fs::path& file : focus->changed) {
        // The first part of the path decides: "Scenes/Main.json" gives "Scenes". The check for an
        // empty path keeps begin() from being dereferenced when there is nothing there.
        const std::string top = file.begin() == file.end() ? "" : file.begin()->string();
        if (top == "Fonts") work.all = true;
        if (top == "Localisation") {
            // Without the list of changed terms any text may have moved. A list that is known but
            // empty asks for no drawing, as when a term file was written again with the same
            // texts.
            if (!focus->changedTerms) {
                work.all = true;
            } else if (!focus->changedTerms->empty()) {
                work.scenes = true;
                if (!TemplatesNaming(room, *focus->changedTerms, work.templates)) work.all = true;
            }
            continue;
        }
        if (file.extension() != ".json") continue;
        if (top == "Scenes") work.scenes = true;
        if (top == "Prefabs") {
            // Scenes show the templates placed in them, so an edited template can move texts there
            // too.
            work.scenes = true;
            work.templates.insert(file);
        }
    }
    return work;
}

}  // namespace

std::vector<RoomFault> ValidateRoom(const fs::path& room, const fs::path& appContent, const std::optional<ValidationFocus>& focus) {
    std::vector<RoomFault> faults;
    const fs::path rooms = room.parent_path();
    const std::string roomId = room.filename().string();
    if (!fs::is_directory(room / "Scenes")) {
        // The only fault that ends the validation early; the later ones are added to the list and
        // the checks go on.
        faults.push_back({roomId, 0, "", "", "the room has no Scenes folder: a room needs Scenes/Title.json and Scenes/Main.json"});
        return faults;
    }

    CheckingStore store;
    // The store's root is the folder above the room, so addresses start with the room id, as
    // AddressOf makes them.
    store.AddFolder(rooms);
    if (!appContent.empty()) store.AddFolder(appContent);

    // Everything the game would load: each scene, and each template even when no scene places it
    // yet (view changes name templates by address at run time).
    const std::vector<fs::path> scenes = JsonFilesUnder(room / "Scenes");
    const std::vector<fs::path> templates = JsonFilesUnder(room / "Prefabs");
    for (const std::string scene : {"Title", "Main"})
        if (!fs::exists(room / "Scenes" / (scene + ".json")))
            faults.push_back({roomId + "/Scenes/" + scene + ".json", 0, "", "", "missing: every room has a " + scene + " scene"});
    for (const fs::path& file : scenes) {
        const std::string address = AddressOf(file, rooms);
        try {
            store.LoadScene(address);
        } catch (const Platform::ContentError& e) {
            // Each file is loaded in its own try, so one that fails does not hide the faults of
            // the rest. Only ContentError is caught here; other exceptions go on to the caller.
            faults.push_back(LoadFault(address + ".json", e.what()));
        }
    }
    for (const fs::path& file : templates) {
        const std::string address = AddressOf(file, rooms);
        try {
            const auto loaded = store.LoadTemplate(address);
            // A view is a place the player stands in: without its RoomBase the arrows and the back
            // button have nowhere to lead.
            if (fs::relative(file, room).generic_string().starts_with("Prefabs/Views/")) {
                const auto& components = loaded->root.components;
                const bool navigable = std::any_of(components.begin(), components.end(), [](const Platform::ComponentPrototype& c) {
                    return c.type && c.type->name == "RoomBase";
                });
                if (!navigable)
                    faults.push_back({address + ".json", 0, loaded->root.name, "",
                                      "a view template needs its navigation: add a RoomBase component to its root object"});
            }
        } catch (const Platform::ContentError& e) {
            faults.push_back(LoadFault(address + ".json", e.what()));
        }
    }

    // Names: declared in the room's lists, used by fields anywhere in its scenes and templates.
    std::vector<NameUse> uses;
    std::map<Family, std::set<std::string>> declared;
    std::set<std::string> hintPanels;
    std::set<std::string> authoredEvents;
    bool hasHintPanels = false;
    std::vector<fs::path> files = scenes;
    files.insert(files.end(), templates.begin(), templates.end());
    for (const fs::path& file : files) {
        const std::string text = Platform::ReadFileText(file);
        const OrderedJson json = OrderedJson::parse(text, nullptr, false);
        if (json.is_discarded()) continue;  // reported by the load above
        // Looks for the table's key in the text, so a table without entries counts as well, and
        // then every hint that is targeted lacks its panels.
        hasHintPanels = hasHintPanels || text.find("\"hintAnswerUI\"") != std::string::npos;
        // Each file gets a new walker, because the lines and visit counts belong to one text.
        FileWalker(fs::relative(file, rooms).generic_string(), text).Walk(json, uses, declared, hintPanels);
        CollectAuthoredEvents(json, authoredEvents);
    }
    for (const NameUse& use : uses) {
        const FamilyInfo info = Describe(use.family);
        // A family that no file declares gets an empty set here, so each use of it is a fault.
        if (!declared[use.family].contains(use.name)) {
            RoomFault fault = use.at;
            fault.message = std::string("the ") + info.noun + " '" + use.name + "' is not declared: add it to " + info.declaredIn +
                            " of the room, or correct the name";
            faults.push_back(std::move(fault));
        } else if (use.family == Family::Hint && hasHintPanels && !hintPanels.contains(use.name) &&
                   use.at.field.ends_with(".targetHintName")) {
            // Reached by a declared hint without panels that a component's targetHintName names.
            // Rooms where no file has a hintAnswerUI table are not held to this.
            RoomFault fault = use.at;
            fault.message = "the hint '" + use.name + "' has no panels: add it to HintManager.hintAnswerUI with its hint and answer templates";
            faults.push_back(std::move(fault));
        }
    }

    // Scripts load only when an object names them; every one must compile all the same.
    std::error_code ec;
    if (fs::is_directory(room / "Scripts", ec))
        for (const auto& entry : fs::recursive_directory_iterator(room / "Scripts")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
            const std::string file = fs::relative(entry.path(), rooms).generic_string();
            if (const auto error = Platform::ScriptSandbox::CheckSyntax(Platform::ReadFileText(entry.path()), file)) {
                RoomFault fault{file, 0, "", "", *error + " (the script does not compile: correct it)"};
                // Lua's message starts "<file>:<line>:": the line goes where every fault has it.
                static const std::regex where(R"(^(?:\[string "[^"]*"\]|[^:]*):(\d+): (.*)$)");
                std::smatch m;
                if (std::regex_match(*error, m, where)) {
                    fault.line = std::stoi(m[1].str());
                    fault.message = m[2].str() + " (the script does not compile: correct it)";
                }
                faults.push_back(std::move(fault));
            }
        }
    // Needs authoredEvents complete, so it comes after the loop that walks all scenes and
    // templates.
    const std::vector<RoomFault> handlerFaults = CheckScriptHandlers(room, rooms, authoredEvents);
    faults.insert(faults.end(), handlerFaults.begin(), handlerFaults.end());
    const std::vector<RoomFault> pictureFaults = CheckPictureSizes(room, rooms, files);
    faults.insert(faults.end(), pictureFaults.begin(), pictureFaults.end());
    const TextFitWork texts = TextsToDraw(focus, room);
    if (texts.all || texts.scenes) {
        // The null pointer sets no limit on templates. An empty set does: after an edit of a scene
        // alone no template is drawn for itself.
        const std::vector<RoomFault> textFaults = CheckTextsFit(room, appContent, texts.all ? nullptr : &texts.templates);
        faults.insert(faults.end(), textFaults.begin(), textFaults.end());
    }
    return faults;
}

std::vector<RoomFault> ValidateBuiltRooms(const fs::path& content) {
    std::vector<RoomFault> faults;
    std::error_code ec;
    if (!fs::is_directory(content / "rooms", ec)) return faults;
    std::vector<fs::path> rooms;
    for (const auto& entry : fs::directory_iterator(content / "rooms"))
        if (entry.is_directory()) rooms.push_back(entry.path());
    // Sorted so that the rooms report in the same order on each run.
    std::sort(rooms.begin(), rooms.end());
    for (const fs::path& room : rooms) {
        std::vector<RoomFault> found = ValidateRoom(room, content / "app");
        faults.insert(faults.end(), found.begin(), found.end());
    }
    return faults;
}

namespace {

// One .svg or one sounds.json at any depth marks the folder as sources; a folder with neither is
// validated as it stands, without a build.
bool IsSourceFolder(const fs::path& room) {
    for (const auto& entry : fs::recursive_directory_iterator(room))
        if (entry.is_regular_file() && (entry.path().extension() == ".svg" || entry.path().filename() == "sounds.json")) return true;
    return false;
}

// A temporary folder removed when the validation is over, whatever it found.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device random;
        // Two random numbers make it unlikely that validations running at the same time share a
        // folder, which the first to finish would delete under the other.
        path_ = fs::temp_directory_path() / ("escape-validate-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TemporaryFolder() {
        // With the error code a failed removal is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would own the same path, and the first of the two to be destroyed would remove the
    // folder while the other still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

std::vector<RoomFault> ValidateRoomFolder(const fs::path& roomFolder) {
    // Resolved first, because the content root and the room id are taken from the path itself: "."
    // has no parents to climb and no id to give.
    const fs::path room = fs::weakly_canonical(roomFolder);
    const fs::path root = room.parent_path().parent_path();  // <content>/rooms/<id>
    const std::string roomId = room.filename().string();
    std::vector<RoomFault> faults;
    if (!IsSourceFolder(room)) return ValidateRoom(room, root / "app");

    // Lives until the function returns, so the folder is there for both checks below. The faults
    // hold plain strings and stay valid after it is removed.
    TemporaryFolder built;
    // Repeats the rooms/<id> and app layout of a content folder, since ValidateRoom takes the room
    // id and the addresses from the path.
    const fs::path builtRoom = built.Path() / "rooms" / roomId;
    BuildContent(room, builtRoom);
    if (fs::is_directory(root / "app")) BuildContent(root / "app", built.Path() / "app");
    faults = ValidateRoom(builtRoom, built.Path() / "app");
    // Given the sources rather than the built room, but the app content as built.
    const std::vector<RoomFault> termFaults = CheckRoomTerms(room, built.Path() / "app");
    faults.insert(faults.end(), termFaults.begin(), termFaults.end());
    return faults;
}

std::vector<RoomFault> CheckRoomTerms(const fs::path& roomSources, const fs::path& appContent) {
    const fs::path room = fs::weakly_canonical(roomSources);
    std::vector<RoomFault> faults;
    // For this room's files only (the app's are the app's to fix).
    const std::string prefix = (room / "").string();
    for (const std::string& line : CheckTerms(room, Platform::FindTermFolders(appContent))) {
        if (!line.starts_with(prefix)) continue;
        // The search starts after the prefix, so a colon in the folders above the room is not
        // taken for the end of the file name. For a line ending in "study/Localisation/ui.json:
        // text" the fault names "study/Localisation/ui.json" with the message "text".
        const size_t colon = line.find(": ", prefix.size());
        const std::string file = line.substr(0, colon);
        faults.push_back({(room.filename() / fs::relative(file, room)).generic_string(), 0, "", "",
                          colon == std::string::npos ? line : line.substr(colon + 2)});
    }
    return faults;
}

}  // namespace Quillon::ContentTool
