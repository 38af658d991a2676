/*
 * Loads a Lua script's text from the content and refuses it with a ContentError if it is missing,
 * unreadable or does not compile.
 */
#include "platform/scripting/lua_script.h"

#include <fstream>
#include <iterator>

#include "platform/content/content_error.h"
#include "platform/scripting/script_sandbox.h"

namespace Quillon::Platform {

std::shared_ptr<const LuaScript> AssetLoader<LuaScript>::Load(ContentSource& content, const std::string& address) {
    // Authors write the address with or without the file's extension.
    const bool hasExtension = address.ends_with(".lua");
    const auto path = content.Resolve(address, {hasExtension ? "" : ".lua"});
    if (!path) throw ContentError("no script at address '" + address + "'");
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw ContentError(path->string() + ": cannot be read");
    auto script = std::make_shared<LuaScript>();
    // Kept as the caller spelled it, with or without the extension. RoomScript::RoomOf reads only
    // the first path segment, so both spellings lead to the same room.
    script->address = address;
    script->text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The check returns a message only on failure; its compiled form is not kept here, just the
    // text.
    if (const auto error = ScriptSandbox::CheckSyntax(script->text, address))
        throw ContentError("script '" + address + "' does not compile: " + *error);
    return script;
}

}  // namespace Quillon::Platform
