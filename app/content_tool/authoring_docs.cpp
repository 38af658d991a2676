/*
 * Generates the Markdown reference for authors and splices it into the guide. AuthoringReference
 * hands one string to Components, ScriptApi and WalkthroughSteps in turn; each only appends, so
 * the call order is the section order. The first two read process-wide registries when called, so
 * the text describes what is registered by then. WithReference works on the two strings alone.
 */
#include "app/content_tool/authoring_docs.h"

#include <nlohmann/json.hpp>

#include "app/game/walkthrough.h"
#include "platform/core/component_registry.h"
#include "platform/scripting/script_api.h"

namespace Quillon::ContentTool {

namespace {

using Json = nlohmann::json;

// Markdown table cells hold no bars or line breaks.
std::string Cell(std::string text) {
    std::string out;
    for (char c : text) {
        // A raw bar would end the cell early and shift the columns after it, so "on|off" is
        // written with a backslash before the bar.
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

// Strings are put in backquotes, other values appear as their JSON text, and an empty array gives
// an empty string.
std::string Joined(const Json& values) {
    std::string out;
    for (const Json& v : values) out += (out.empty() ? "" : ", ") + (v.is_string() ? "`" + v.get<std::string>() + "`" : v.dump());
    return out;
}

// What an author may write for a field beyond its kind: enumeration members, record fields, the
// fields of a table's values.
std::string Values(const Json& schema) {
    // The first option whose enum starts with a string wins; if none does, the checks below still
    // run. Keys are tested with contains first because operator[] on a const Json must not be
    // given a missing key.
    if (schema.contains("anyOf"))
        for (const Json& option : schema["anyOf"])
            if (option.contains("enum") && !option["enum"].empty() && option["enum"][0].is_string()) return Joined(option["enum"]);
    if (schema.contains("items")) return Values(schema["items"]);
    if (schema.contains("properties")) {
        const Json& p = schema["properties"];
        // An object with both key and value properties is taken for a table, and just its value
        // side is described. If that yields nothing the prefix is dropped too, so the cell stays
        // blank.
        if (p.contains("key") && p.contains("value")) {
            const std::string inner = Values(p["value"]);
            return inner.empty() ? "" : "value: " + inner;
        }
        // nlohmann::json sorts object keys, so the fields are listed by name, not in the order of
        // the schema text.
        Json names = Json::array();
        for (auto it = p.begin(); it != p.end(); ++it) names.push_back(it.key());
        return "fields " + Joined(names);
    }
    return "";
}

void Components(std::string& out) {
    out += "### Components\n\nEvery type a scene or template may name in `\"type\"`, with its fields. A field left out keeps "
           "the type's default; `enabled` (true or false) is accepted by every type.\n\n";
    const Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Instance();
    for (const std::string& name : registry.Names()) {
        const Platform::ComponentTypeInfo& type = *registry.Find(name);
        out += "#### " + name + "\n\n`" + type.fullName + "`";
        if (type.fields.empty()) {
            out += ": no fields.\n\n";
            continue;
        }
        out += "\n\n| field | kind | values |\n|---|---|---|\n";
        for (const Platform::FieldInfo& field : type.fields) {
            const std::string text = field.schema ? field.schema() : std::string();
            // Parsing an empty text would throw, so a field without a schema gets an empty object,
            // for which Values returns an empty string.
            const Json schema = text.empty() ? Json::object() : Json::parse(text);
            out += "| `" + field.name + "` | " + Cell(field.kind) + " | " + Cell(Values(schema)) + " |\n";
        }
        out += "\n";
    }
}

std::string Names(const std::map<std::string, Platform::NativeEntry, std::less<>>& entries, const char* suffix) {
    std::string out;
    for (const auto& [name, entry] : entries) out += (out.empty() ? "" : ", ") + ("`" + name + suffix + "`");
    return out;
}

void ScriptApi(std::string& out) {
    out += "### Script API\n\nWhat room scripts can reach: global tables of functions, and the classes of the objects they are "
           "handed (a handler receives its scene object; `object:GetComponent(\"Type\")` gives a bound component).\n\n";
    for (const Platform::ScriptClass* cls : Platform::ScriptApi::Instance().Classes()) {
        out += "#### " + cls->name + "\n\n";
        if (cls->base) out += "Is a `" + cls->base->name + "`.\n\n";
        auto line = [&](const char* what, const std::string& names) {
            if (!names.empty()) out += "- " + std::string(what) + ": " + names + "\n";
        };
        line("functions", Names(cls->staticFunctions, "()"));
        line("values", Names(cls->staticGetters, ""));
        line("methods", Names(cls->methods, "()"));
        std::string readOnly, writable;
        // A getter with a setter of the same name counts as writable, one without as read-only.
        for (const auto& [name, entry] : cls->getters) {
            std::string& list = cls->setters.contains(name) ? writable : readOnly;
            list += (list.empty() ? "`" : ", `") + name + "`";
        }
        line("properties", writable);
        line("read-only properties", readOnly);
        if (cls->indexGet) line("indexing", cls->indexSet ? "`self[key]`, `self[key] = value`" : "`self[key]`");
        out += "\n";
    }
}

void WalkthroughSteps(std::string& out) {
    out += "### Walkthrough steps\n\nEach step is one object `{\"<step>\": <value>}` (a `\"comment\"` beside it is ignored).\n\n"
           "| step | value | what it does |\n|---|---|---|\n";
    for (const Game::WalkthroughStepKind& kind : Game::WalkthroughStepKinds())
        out += "| `" + std::string(kind.name) + "` | " + Cell(kind.takes) + " | " + Cell(kind.does) + " |\n";
    out += "\n";
}

}  // namespace

std::string AuthoringReference() {
    std::string out = "## Reference\n\n";
    Components(out);
    ScriptApi(out);
    WalkthroughSteps(out);
    return out;
}

std::optional<std::string> WithReference(const std::string& guide, const std::string& reference) {
    const size_t begin = guide.find(kReferenceBegin);
    const size_t end = guide.find(kReferenceEnd);
    // npos is the largest size_t, so a missing end marker would pass the order test; it needs its
    // own check.
    if (begin == std::string::npos || end == std::string::npos || end < begin) return std::nullopt;
    // Both markers stay in the result, so a later run can find them and replace the part again.
    const size_t after = begin + std::string(kReferenceBegin).size();
    return guide.substr(0, after) + "\n\n" + reference + guide.substr(end);
}

}  // namespace Quillon::ContentTool
