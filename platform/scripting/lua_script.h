// Room scripts as assets: an address names a Lua text file ("room1/Scripts/Drawer" is
// "room1/Scripts/Drawer.lua" in the content; the address may also carry the extension). Loading one checks that it compiles, so a broken
// script fails when the scene or template naming it is loaded, with its address and line.
#pragma once

#include <memory>
#include <string>

#include "platform/core/prototype.h"

namespace Quillon::Platform {

struct LuaScript {
    std::string address;
    std::string text;
};

template <>
struct AssetLoader<LuaScript> {
    // Throws ContentError when the address has no script or the script does not compile.
    static std::shared_ptr<const LuaScript> Load(ContentSource& content, const std::string& address);
};

}  // namespace Quillon::Platform
