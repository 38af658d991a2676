/*
 * Finds handlers in a room's scripts that no known event would call. The sendable names are pooled
 * from a fixed framework list, the caller's authored names and a pattern search of the scripts'
 * own text. Each script is then loaded in a sandbox, and the handler names of the table it returns
 * are looked up in that pool. So handler names come from running the script, while the line number
 * in a fault comes from searching its text.
 */
#include "app/content_tool/script_events.h"

#include <algorithm>
#include <regex>

#include "platform/files/file_bytes.h"
#include "platform/scripting/lua_script.h"
#include "platform/scripting/script_sandbox.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;

namespace {

// The line that defines handler `name` ("function t.Name(" or "Name = function"), or 0.
int DefinitionLine(const std::string& text, const std::string& name) {
    const std::regex definition("(?:function\\s+[A-Za-z_][A-Za-z0-9_]*[.:]" + name + "\\s*\\(|\\b" + name + "\\s*=\\s*function)");
    std::smatch m;
    if (!std::regex_search(text, m, definition)) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + m.position(), '\n'));
}

std::string Listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

const std::set<std::string>& FrameworkScriptEvents() {
    static const std::set<std::string> events = {"OnPushed", "OnChangeUserAnswer", "OnClearMystery", "OnFinishedClip", "UseItem"};
    return events;
}

std::set<std::string> EventsScriptSends(const std::string& scriptText) {
    // Group 1 is the opening quote, and \1 demands the same one at the end. WaitSecond("Open", 2)
    // yields Open; a variable as first argument yields nothing.
    static const std::regex sent(R"re((?:WaitSecond|StartShowingTweens|StartHidingTweens)\s*\(\s*(["'])([^"'\\]*)\1)re");
    std::set<std::string> events;
    for (auto it = std::sregex_iterator(scriptText.begin(), scriptText.end(), sent); it != std::sregex_iterator(); ++it)
        events.insert((*it)[2].str());
    return events;
}

std::vector<RoomFault> CheckScriptHandlers(const fs::path& room, const fs::path& rooms, const std::set<std::string>& authoredEvents) {
    std::vector<RoomFault> faults;
    std::error_code ec;
    if (!fs::is_directory(room / "Scripts", ec)) return faults;
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::recursive_directory_iterator(room / "Scripts"))
        if (entry.is_regular_file() && entry.path().extension() == ".lua") scripts.push_back(entry.path());
    // Directory iteration has no set order; sorting keeps the order of the faults the same from
    // run to run.
    std::sort(scripts.begin(), scripts.end());

    std::set<std::string> sendable = FrameworkScriptEvents();
    sendable.insert(authoredEvents.begin(), authoredEvents.end());
    // All texts are read before any handler is checked, because a script may handle an event that
    // only a later file sends.
    std::vector<std::pair<fs::path, std::string>> texts;
    for (const fs::path& file : scripts) {
        texts.emplace_back(file, Platform::ReadFileText(file));
        for (const std::string& e : EventsScriptSends(texts.back().second)) sendable.insert(e);
    }

    // Each script's handler table as the game gets it: its main chunk run in a sandbox of its own.
    for (const auto& [file, text] : texts) {
        const std::string name = fs::relative(file, rooms).generic_string();
        if (Platform::ScriptSandbox::CheckSyntax(text, name)) continue;  // reported as not compiling
        Platform::ScriptSandbox sandbox("validate " + name);
        std::optional<Platform::ScriptHandlers> handlers = sandbox.Load(Platform::LuaScript{name, text});
        if (!handlers) {
            faults.push_back({name, 0, "", "", "the script fails when it is loaded (see the log line): it must return a table of handlers"});
            continue;
        }
        for (const std::string& handler : sandbox.HandlerNames(*handlers)) {
            if (sendable.contains(handler)) continue;
            // The line is 0 when the text search finds no definition, as for a handler stored
            // under a computed key.
            faults.push_back({name, DefinitionLine(text, handler), "", "",
                              "no object sends the event '" + handler + "': name it after one the room sends (" + Listed(sendable) +
                                  "), or send it with a TweenSetting's customEventName or ScriptEventTimer.WaitSecond"});
        }
        sandbox.Release(*handlers);
    }
    return faults;
}

}  // namespace Quillon::ContentTool
