/*
 * Keeps a registry of native classes and turns each into Lua metatables and global tables. A
 * registered class description is owned here under a fixed address, and that address serves as the
 * registry key of the class's metatable in a Lua state. InstallApi builds those tables, so classes
 * must be registered before it runs on a state. From then on, a script's access to a native object
 * or static goes through a metamethod or closure to a NativeEntry, which RunNative calls with a
 * ScriptCall that reads arguments from the Lua stack and pushes results back.
 */
#include "platform/scripting/script_api.h"

#include <new>

#include "platform/scripting/lua_bridge.h"
#include "platform/scripting/script_sandbox.h"

namespace Quillon::Platform {

// ---------------------------------------------------------------- classes

void* ScriptClass::As(void* object, const ScriptClass& target) const {
    // Climbs the base chain, adjusting the pointer at each step, because a base subobject may sit
    // at another address than the object itself. Classes are compared by address, so both must
    // come from the registry. Asking for the class itself returns the pointer unchanged.
    const ScriptClass* c = this;
    while (c && c != &target) {
        if (!c->base) return nullptr;
        object = c->upcast(object);
        c = c->base;
    }
    return c ? object : nullptr;
}

ScriptApi& ScriptApi::Instance() {
    // Built on first use, so registration code may run in any order. The maps have no lock of
    // their own.
    static ScriptApi api;
    return api;
}

const ScriptClass& ScriptApi::Add(ScriptClass cls) {
    // On a duplicate name the new description is dropped and the caller gets the earlier one, so
    // the result can differ from what was passed in.
    if (auto it = byName_.find(cls.name); it != byName_.end()) return *it->second;
    // The description gets its own heap allocation because bases, closures and Lua registry keys
    // hold its address.
    auto owned = std::make_unique<ScriptClass>(std::move(cls));
    const ScriptClass* p = owned.get();
    // Function libraries all have type void and would collide here, so they can be found by name
    // only. If one type is registered under two names, emplace keeps the first for type lookups.
    if (p->type != typeid(void)) byType_.emplace(p->type, p);
    ordered_.push_back(p);
    byName_.emplace(p->name, std::move(owned));
    return *p;
}

const ScriptClass* ScriptApi::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ScriptClass* ScriptApi::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// For callers that cannot go on without a description. Builders name a base through it, so a base
// must be registered before the classes derived from it.
const ScriptClass& ScriptApi::Require(std::type_index type) const {
    if (const ScriptClass* c = Find(type)) return *c;
    throw ScriptError(std::string("the native type ") + type.name() + " is not available to scripts");
}

const ScriptClass* ScriptApi::ForComponent(Component& component, void*& object) const {
    if (const ScriptClass* exact = Find(typeid(component))) {
        // The pointer handed out must point to the bound class, not to Component, since As starts
        // its upcasts from there.
        object = exact->fromComponent(&component);
        return exact;
    }
    // A class registered later derives from (or is unrelated to) one registered earlier, so the
    // last one that accepts the component is its most derived bound class.
    for (auto it = ordered_.rbegin(); it != ordered_.rend(); ++it)
        if ((*it)->fromComponent)
            if (void* p = (*it)->fromComponent(&component)) {
                object = p;
                return *it;
            }
    // No bound class accepts the component; object keeps whatever value the caller gave it.
    return nullptr;
}

// The description is moved out, so a builder is spent after one call.
const ScriptClass& ScriptLibraryBuilder::Register() { return ScriptApi::Instance().Add(std::move(cls_)); }

// ---------------------------------------------------------------- calls

namespace {
lua_State* S(void* p) { return static_cast<lua_State*>(p); }
}  // namespace

bool ScriptCall::IsNil(int index) const { return lua_isnoneornil(S(state_), index); }

std::string ScriptCall::Where(int index) const {
    // Index 0 means no item is being read, as Lua stack slots start at 1. With two arguments,
    // reading item 3 of the list in argument 2 puts the item in slot 3; this test reports
    // "argument 2 item 3" instead of "argument 3".
    if (item_.index != 0 && index == item_.index)
        return "argument " + std::to_string(item_.list) + " item " + std::to_string(item_.position);
    return "argument " + std::to_string(index);
}

void ScriptCall::TypeError(int index, const char* expected) const {
    throw ScriptError(Where(index) + ": expected " + expected + ", got " + luaL_typename(S(state_), index));
}

bool ScriptCall::Bool(int index) const {
    if (!lua_isboolean(S(state_), index)) TypeError(index, "boolean");
    return lua_toboolean(S(state_), index) != 0;
}

int64_t ScriptCall::Integer(int index) const {
    int isInteger = 0;
    const lua_Integer v = lua_tointegerx(S(state_), index, &isInteger);
    // Lua would also convert numeric strings, so the type is checked too: 3 and 3.0 are accepted,
    // 3.5 and "3" are not.
    if (!isInteger || lua_type(S(state_), index) != LUA_TNUMBER) TypeError(index, "integer");
    return v;
}

double ScriptCall::Number(int index) const {
    if (lua_type(S(state_), index) != LUA_TNUMBER) TypeError(index, "number");
    return lua_tonumber(S(state_), index);
}

std::string ScriptCall::String(int index) const {
    // Checked first because lua_tolstring turns a number into a string in place, changing the
    // script's value on the stack.
    if (lua_type(S(state_), index) != LUA_TSTRING) TypeError(index, "string");
    size_t len = 0;
    const char* s = lua_tolstring(S(state_), index, &len);
    // Built with the length, so text containing zero bytes is kept whole.
    return std::string(s, len);
}

void* ScriptCall::Object(int index, const ScriptClass& cls) const {
    if (IsNil(index)) return nullptr;
    LuaBridge::NativeObject* o = LuaBridge::ToNative(S(state_), index);
    if (!o) TypeError(index, cls.name.c_str());
    // Accepts an object of cls or of a class derived from it, and yields the pointer adjusted to
    // cls. A mismatch is reported before the life check, so a destroyed object of the wrong type
    // gives the type error.
    void* p = o->cls->As(o->object, cls);
    if (!p) TypeError(index, cls.name.c_str());
    if (o->life.expired()) throw MissingReferenceError();
    return p;
}

size_t ScriptCall::ListLength(int index) const {
    if (lua_type(S(state_), index) != LUA_TTABLE) TypeError(index, "list");
    // The raw length ignores any __len metamethod. For a table with nil gaps Lua may report any
    // border as its length.
    return lua_rawlen(S(state_), index);
}

int ScriptCall::PushListItem(int index, size_t position) const {
    lua_State* L = S(state_);
    // A negative index counts from the top and would mean another slot after the push, so it is
    // made absolute first.
    const int table = lua_absindex(L, index);
    if (!lua_checkstack(L, 1)) throw ScriptError("not enough stack space to read a list");
    lua_rawgeti(L, table, static_cast<lua_Integer>(position));
    item_ = {table, position, lua_gettop(L)};
    return item_.index;
}

void ScriptCall::Pop() const {
    // Each PushListItem needs one Pop before the next item. Clearing the record returns Where to
    // plain argument numbers.
    lua_pop(S(state_), 1);
    item_ = {};
}

void ScriptCall::PushNil() { lua_pushnil(S(state_)); }
void ScriptCall::PushBool(bool value) { lua_pushboolean(S(state_), value); }
void ScriptCall::PushInteger(int64_t value) { lua_pushinteger(S(state_), value); }
void ScriptCall::PushNumber(double value) { lua_pushnumber(S(state_), value); }
void ScriptCall::PushString(std::string_view value) { lua_pushlstring(S(state_), value.data(), value.size()); }

void ScriptCall::PushObject(void* object, const ScriptClass& cls, WeakLife life) {
    lua_State* L = S(state_);
    // At the deepest point four slots are in use: the metatable, the cache, the new userdata and a
    // copy of it.
    if (!lua_checkstack(L, 4)) throw ScriptError("not enough stack space to pass an object");
    // The metatable is looked up by the address of the description, the key under which
    // InstallClass stored it.
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &cls) != LUA_TTABLE)
        luaL_error(L, "the class %s was registered after this script state was created", cls.name.c_str());
    const int metatable = lua_gettop(L);
    lua_rawgetp(L, metatable, LuaBridge::CacheKey());
    const int cache = lua_gettop(L);
    // One userdata per native object for as long as the script holds it: handing the same object
    // to every event makes no garbage, and garbage userdata wait for their finalizers.
    if (lua_rawgetp(L, cache, object) == LUA_TUSERDATA) {
        const LuaBridge::NativeObject* held = LuaBridge::ToNative(L, -1);
        // An address can be reused after its object is destroyed, so a cached userdata counts only
        // if its life is still running and is the same one.
        if (held && !held->life.expired() && held->life == life) {
            // Leaves exactly one new value. If the stack held 3 values, the metatable is in slot
            // 4, the cache in 5 and the userdata in 6; the userdata moves to 4 and the rest is cut
            // off.
            lua_replace(L, metatable);
            lua_settop(L, metatable);
            return;
        }
    }
    lua_pop(L, 1);
    void* mem = lua_newuserdatauv(L, sizeof(LuaBridge::NativeObject), 0);
    // Constructed before the metatable is attached, so __gc cannot run on raw memory.
    auto* o = new (mem) LuaBridge::NativeObject;
    o->object = object;
    o->cls = &cls;
    o->life = std::move(life);
    lua_pushvalue(L, metatable);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    // Replaces any stale entry left for this address.
    lua_rawsetp(L, cache, object);
    lua_replace(L, metatable);
    lua_settop(L, metatable);
}

void ScriptCall::PushList() { lua_newtable(S(state_)); }
void ScriptCall::AppendToList() {
    lua_State* L = S(state_);
    // The value is on top with the list below it. With two items present, it is stored at 3 and
    // popped. A nil takes no slot, because the length does not grow.
    lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
}

// ---------------------------------------------------------------- the Lua side

namespace LuaBridge {
namespace {

// Runs a bound function; a C++ failure becomes a Lua error at the script's calling line.
int RunNative(lua_State* L, const NativeEntry& entry) {
    std::string error;
    try {
        ScriptCall call(L, ScriptSandbox::Of(L));
        return entry.function(call);
    } catch (const std::exception& e) {
        error = entry.name + ": " + e.what();
    }
    // Raised after the catch block, because luaL_error does not return and the exception must be
    // finished with first. The "%s" keeps percent signs in the message from being read as formats.
    return luaL_error(L, "%s", error.c_str());
}

int CallNative(lua_State* L) {
    // The closure carries only a pointer to the entry, which stays valid because the registry
    // keeps its classes for the whole run.
    return RunNative(L, *static_cast<const NativeEntry*>(lua_touserdata(L, lua_upvalueindex(1))));
}

void PushNativeFunction(lua_State* L, const NativeEntry& entry) {
    lua_pushlightuserdata(L, const_cast<NativeEntry*>(&entry));
    lua_pushcclosure(L, CallNative, 1);
}

template <class Map>
const NativeEntry* FindMember(const ScriptClass* cls, Map ScriptClass::*members, std::string_view key) {
    // Starts at the object's own class, so a derived member hides a base member of the same name.
    for (; cls; cls = cls->base)
        if (auto it = (cls->*members).find(key); it != (cls->*members).end()) return &it->second;
    return nullptr;
}

const NativeEntry* FindIndexer(const ScriptClass* cls, std::optional<NativeEntry> ScriptClass::*which) {
    for (; cls; cls = cls->base)
        if (cls->*which) return &*(cls->*which);
    return nullptr;
}

// __index of native objects: methods (upvalue 1), then property getters, then the indexer.
int ObjectIndex(lua_State* L) {
    NativeObject* o = ToNative(L, 1);
    if (!o) return luaL_error(L, "not a native object");
    // Tests for a real string, since lua_tostring would convert a number key in place and the
    // indexer would then see text.
    const bool named = lua_type(L, 2) == LUA_TSTRING;
    if (named) {
        lua_pushvalue(L, 2);
        if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
        lua_pop(L, 1);
        if (const NativeEntry* getter = FindMember(o->cls, &ScriptClass::getters, lua_tostring(L, 2))) {
            // Drops the key so that the getter sees self as its only argument.
            lua_settop(L, 1);
            return RunNative(L, *getter);
        }
    }
    if (const NativeEntry* indexer = FindIndexer(o->cls, &ScriptClass::indexGet)) {
        lua_settop(L, 2);
        return RunNative(L, *indexer);
    }
    if (named) return luaL_error(L, "%s has no member '%s'", o->cls->name.c_str(), lua_tostring(L, 2));
    return luaL_error(L, "%s cannot be indexed with a %s", o->cls->name.c_str(), luaL_typename(L, 2));
}

int ObjectNewIndex(lua_State* L) {
    NativeObject* o = ToNative(L, 1);
    if (!o) return luaL_error(L, "not a native object");
    if (lua_type(L, 2) == LUA_TSTRING)
        if (const NativeEntry* setter = FindMember(o->cls, &ScriptClass::setters, lua_tostring(L, 2))) {
            lua_settop(L, 3);
            // Removing the key leaves self at 1 and the value at 2, the order a setter's
            // parameters expect.
            lua_remove(L, 2);
            return RunNative(L, *setter);
        }
    if (const NativeEntry* indexer = FindIndexer(o->cls, &ScriptClass::indexSet)) {
        lua_settop(L, 3);
        return RunNative(L, *indexer);
    }
    if (lua_type(L, 2) == LUA_TSTRING)
        return luaL_error(L, "%s has no writable member '%s'", o->cls->name.c_str(), lua_tostring(L, 2));
    return luaL_error(L, "%s cannot be indexed with a %s", o->cls->name.c_str(), luaL_typename(L, 2));
}

int ObjectEquals(lua_State* L) {
    NativeObject* a = ToNative(L, 1);
    NativeObject* b = ToNative(L, 2);
    bool same = false;
    // The same object may be held through two classes, giving two userdata and perhaps two
    // pointers. It is tried both ways because either class may be the base of the other. A
    // destroyed object can still be compared.
    if (a && b) same = a->cls->As(a->object, *b->cls) == b->object || b->cls->As(b->object, *a->cls) == a->object;
    lua_pushboolean(L, same);
    return 1;
}

int ObjectToString(lua_State* L) {
    NativeObject* o = ToNative(L, 1);
    if (!o) return luaL_error(L, "not a native object");
    lua_pushfstring(L, o->life.expired() ? "%s (destroyed)" : "%s", o->cls->name.c_str());
    return 1;
}

int ObjectCollect(lua_State* L) {
    // Lua frees the memory itself; the destructor is run here because Lua knows nothing of the C++
    // members.
    if (NativeObject* o = ToNative(L, 1)) o->~NativeObject();
    return 0;
}

// __index of a class's global table: static properties.
int StaticIndex(lua_State* L) {
    const auto* cls = static_cast<const ScriptClass*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (lua_type(L, 2) == LUA_TSTRING)
        if (auto it = cls->staticGetters.find(lua_tostring(L, 2)); it != cls->staticGetters.end()) {
            // A static getter has no self, so the table and key are removed before the call.
            lua_settop(L, 0);
            return RunNative(L, it->second);
        }
    return luaL_error(L, "%s has no member '%s'", cls->name.c_str(), luaL_tolstring(L, 2, nullptr));
}

void CollectMethods(lua_State* L, const ScriptClass* cls) {
    if (cls->base) CollectMethods(L, cls->base);  // derived methods override base ones
    for (const auto& [name, entry] : cls->methods) {
        PushNativeFunction(L, entry);
        lua_setfield(L, -2, name.c_str());
    }
}

void InstallClass(lua_State* L, const ScriptClass& cls) {
    if (cls.type != typeid(void)) {
        lua_createtable(L, 0, 6);  // the metatable of the class's objects
        lua_newtable(L);
        // Copies the whole inheritance chain into one flat table, so ObjectIndex finds an
        // inherited method with a single lookup.
        CollectMethods(L, &cls);
        lua_pushcclosure(L, ObjectIndex, 1);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, ObjectNewIndex);
        lua_setfield(L, -2, "__newindex");
        lua_pushcfunction(L, ObjectEquals);
        lua_setfield(L, -2, "__eq");
        lua_pushcfunction(L, ObjectToString);
        lua_setfield(L, -2, "__tostring");
        lua_pushcfunction(L, ObjectCollect);
        // Lua marks an object for finalization when its metatable is set, so this field must be in
        // place before the first object is pushed.
        lua_setfield(L, -2, "__gc");
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");  // scripts can neither read nor replace it
        lua_newtable(L);  // the objects handed out, by native pointer, held weakly
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        // The cache lives inside the metatable, so each class has its own in each Lua state.
        lua_rawsetp(L, -2, CacheKey());
        lua_rawsetp(L, LUA_REGISTRYINDEX, &cls);
    }
    if (cls.staticFunctions.empty() && cls.staticGetters.empty()) return;
    lua_newtable(L);  // the global table: static functions, and static properties through __index
    for (const auto& [name, entry] : cls.staticFunctions) {
        PushNativeFunction(L, entry);
        lua_setfield(L, -2, name.c_str());
    }
    // Lua consults __index only for keys absent from the table, so a static function wins over a
    // static property of the same name.
    if (!cls.staticGetters.empty()) {
        lua_createtable(L, 0, 2);
        lua_pushlightuserdata(L, const_cast<ScriptClass*>(&cls));
        lua_pushcclosure(L, StaticIndex, 1);
        lua_setfield(L, -2, "__index");
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
        lua_setmetatable(L, -2);
    }
    lua_setglobal(L, cls.name.c_str());
}

}  // namespace

const void* CacheKey() {
    // Only the address matters: as a light userdata key it cannot clash with string keys such as
    // "__index".
    static const char key = 0;
    return &key;
}

NativeObject* ToNative(lua_State* L, int index) {
    // The size is compared before the magic value is read, so a smaller userdata from elsewhere is
    // not read past its end.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) != sizeof(NativeObject)) return nullptr;
    auto* o = static_cast<NativeObject*>(lua_touserdata(L, index));
    return o->magic == NativeObject::kMagic ? o : nullptr;
}

void InstallApi(lua_State* L) {
    for (const ScriptClass* cls : ScriptApi::Instance().Classes()) InstallClass(L, *cls);
}

}  // namespace LuaBridge
}  // namespace Quillon::Platform
