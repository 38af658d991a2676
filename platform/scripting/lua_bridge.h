// Internal to the scripting host: how native objects and functions appear inside a Lua state.
// Only this folder's .cpp files include it (it pulls in the Lua headers).
#pragma once

#include <lua.hpp>

#include <cstdint>

#include "platform/scripting/script_api.h"

namespace Quillon::Platform::LuaBridge {

// The full userdata behind every native object a script holds.
struct NativeObject {
    static constexpr uint32_t kMagic = 0x51534f42;
    uint32_t magic = kMagic;
    void* object = nullptr;
    const ScriptClass* cls = nullptr;
    WeakLife life;
};

// Where a class's metatable keeps the userdata it handed out, by native pointer.
const void* CacheKey();

// The native object at `index`, or nullptr if the value is not one.
NativeObject* ToNative(lua_State* L, int index);

// Creates the metatables of every registered class and the global tables of their static
// members and of the libraries.
void InstallApi(lua_State* L);

}  // namespace Quillon::Platform::LuaBridge
