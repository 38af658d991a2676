// The native API that room scripts see. Each library binds its own classes with small
// registration functions (`ScriptClassBuilder<T>(...)...Register()`), so the scripting host never
// depends on the framework above it. This header keeps Lua out of the code that binds: a bound
// function is plain C++ whose arguments and result are converted by `ScriptValue<T>`.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Quillon::Platform {

class ScriptSandbox;
class ScriptCall;

// Thrown by bound code when a script misuses it; the script sees it as a Lua error.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A native object that is not a scene object or component itself but lives as long as one (the
// state table of a manager): scripts may hold it, and it reads as destroyed with its owner.
template <class T>
struct Bound {
    T* target = nullptr;
    WeakLife life;
};

using NativeFunction = std::function<int(ScriptCall&)>;

// A named native function as scripts call it; kept for the whole run by the API registry.
struct NativeEntry {
    std::string name;  // "StateManager.SetToAllStates", for error messages
    NativeFunction function;
};

// The script-side description of one native class.
struct ScriptClass {
    std::string name;
    std::type_index type = typeid(void);  // void for a library of functions
    const ScriptClass* base = nullptr;
    void* (*upcast)(void*) = nullptr;                // this class's pointer to its base's
    void* (*fromComponent)(Component*) = nullptr;    // dynamic cast, for component classes
    Component* (*findOn)(const GameObject&) = nullptr;  // the first such component of an object
    std::map<std::string, NativeEntry, std::less<>> methods;
    std::map<std::string, NativeEntry, std::less<>> getters;
    std::map<std::string, NativeEntry, std::less<>> setters;
    std::optional<NativeEntry> indexGet;  // self[key]
    std::optional<NativeEntry> indexSet;  // self[key] = value
    std::map<std::string, NativeEntry, std::less<>> staticFunctions;
    std::map<std::string, NativeEntry, std::less<>> staticGetters;

    // The pointer `object` of this class seen as `target` (a base), or nullptr if it is none.
    void* As(void* object, const ScriptClass& target) const;
};

// The process-wide set of bound classes and global functions; each library adds its own through
// its Register...ScriptApi() function. Sandboxes install what is registered when they are created.
class ScriptApi {
public:
    static ScriptApi& Instance();

    // Registering a class name twice keeps the first description.
    const ScriptClass& Add(ScriptClass cls);
    const ScriptClass* Find(std::string_view name) const;
    const ScriptClass* Find(std::type_index type) const;
    const ScriptClass& Require(std::type_index type) const;  // throws ScriptError when unbound
    // The bound class of a component's dynamic type (or of its nearest bound base), if any.
    const ScriptClass* ForComponent(Component& component, void*& object) const;
    const std::vector<const ScriptClass*>& Classes() const { return ordered_; }

private:
    std::map<std::string, std::unique_ptr<ScriptClass>, std::less<>> byName_;
    std::map<std::type_index, const ScriptClass*> byType_;
    std::vector<const ScriptClass*> ordered_;
};

// The arguments and results of one call from a script into native code; valid during the call.
class ScriptCall {
public:
    ScriptCall(void* luaState, ScriptSandbox& sandbox) : state_(luaState), sandbox_(sandbox) {}

    bool IsNil(int index) const;
    bool Bool(int index) const;
    int64_t Integer(int index) const;
    double Number(int index) const;
    std::string String(int index) const;
    // The native object at `index` as `cls` (nullptr for nil); a script error when it is another
    // type or has been destroyed.
    void* Object(int index, const ScriptClass& cls) const;
    // A list argument: its length (a script error unless it is a table), then each item pushed in
    // turn (returning its index) and popped once read.
    size_t ListLength(int index) const;
    int PushListItem(int index, size_t position) const;
    void Pop() const;
    // "argument 2", or "argument 2 item 3" for a list item being read, for error messages.
    std::string Where(int index) const;

    void PushNil();
    void PushBool(bool value);
    void PushInteger(int64_t value);
    void PushNumber(double value);
    void PushString(std::string_view value);
    void PushObject(void* object, const ScriptClass& cls, WeakLife life);
    // Pushes an empty list; AppendToList adds the value just pushed to it.
    void PushList();
    void AppendToList();

    ScriptSandbox& Sandbox() const { return sandbox_; }

private:
    [[noreturn]] void TypeError(int index, const char* expected) const;

    void* state_;
    ScriptSandbox& sandbox_;
    struct ListItem {
        int list = 0;
        size_t position = 0;
        int index = 0;  // where the item sits on the stack while it is read
    };
    mutable ListItem item_;
};

// ---------------------------------------------------------------- value conversion

template <class T, class = void>
struct ScriptValue;  // static T Read(const ScriptCall&, int index); static void Push(ScriptCall&, const T&)

template <>
struct ScriptValue<bool> {
    static bool Read(const ScriptCall& c, int i) { return c.Bool(i); }
    static void Push(ScriptCall& c, bool v) { c.PushBool(v); }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct ScriptValue<T> {
    static T Read(const ScriptCall& c, int i) {
        const int64_t v = c.Integer(i);
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
            throw ScriptError(c.Where(i) + ": number out of range");
        return static_cast<T>(v);
    }
    static void Push(ScriptCall& c, T v) { c.PushInteger(static_cast<int64_t>(v)); }
};

template <class T>
    requires std::is_floating_point_v<T>
struct ScriptValue<T> {
    static T Read(const ScriptCall& c, int i) { return static_cast<T>(c.Number(i)); }
    static void Push(ScriptCall& c, T v) { c.PushNumber(static_cast<double>(v)); }
};

template <>
struct ScriptValue<std::string> {
    static std::string Read(const ScriptCall& c, int i) { return c.String(i); }
    static void Push(ScriptCall& c, std::string_view v) { c.PushString(v); }
};

template <class T>
struct ScriptValue<std::optional<T>> {
    static std::optional<T> Read(const ScriptCall& c, int i) {
        if (c.IsNil(i)) return std::nullopt;
        return ScriptValue<T>::Read(c, i);
    }
    static void Push(ScriptCall& c, const std::optional<T>& v) { v ? ScriptValue<T>::Push(c, *v) : c.PushNil(); }
};

template <class T>
struct ScriptValue<std::vector<T>> {
    static std::vector<T> Read(const ScriptCall& c, int i) {
        const size_t n = c.ListLength(i);
        std::vector<T> out;
        out.reserve(n);
        for (size_t k = 1; k <= n; ++k) {
            out.push_back(ScriptValue<T>::Read(c, c.PushListItem(i, k)));
            c.Pop();
        }
        return out;
    }
    static void Push(ScriptCall& c, const std::vector<T>& v) {
        c.PushList();
        for (const auto& e : v) {
            ScriptValue<T>::Push(c, e);
            c.AppendToList();
        }
    }
};

template <class T>
concept HasLife = requires(const T& t) {
    { t.Life() } -> std::convertible_to<const LifeToken&>;
};

// Pointers to bound classes: nil for nullptr.
template <class T>
    requires std::is_class_v<T>
struct ScriptValue<T*> {
    using Plain = std::remove_const_t<T>;
    static T* Read(const ScriptCall& c, int i) {
        return static_cast<T*>(c.Object(i, ScriptApi::Instance().Require(typeid(Plain))));
    }
    static void Push(ScriptCall& c, T* v) {
        if (!v) return c.PushNil();
        auto* p = const_cast<Plain*>(v);
        if constexpr (std::is_base_of_v<Component, Plain>) {
            void* object = nullptr;
            if (const ScriptClass* cls = ScriptApi::Instance().ForComponent(*p, object))
                return c.PushObject(object, *cls, p->Life());
        } else {
            static_assert(HasLife<Plain>, "bind objects without a Life() through Bound<T>");
        }
        c.PushObject(p, ScriptApi::Instance().Require(typeid(Plain)), p->Life());
    }
};

template <class T>
struct ScriptValue<Bound<T>> {
    static void Push(ScriptCall& c, const Bound<T>& v) {
        if (!v.target) return c.PushNil();
        c.PushObject(const_cast<std::remove_const_t<T>*>(v.target),
                     ScriptApi::Instance().Require(typeid(std::remove_const_t<T>)), v.life);
    }
};

namespace detail {

template <class M>
struct CallOperator;
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const noexcept> : CallOperator<R (C::*)(A...) const> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) noexcept> : CallOperator<R (C::*)(A...)> {};

// The parameter list of a lambda, a function pointer or a member function (self first).
template <class F>
struct Signature : CallOperator<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<C&, A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<const C&, A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};

// How one parameter is held between reading it and calling: references to bound classes are
// held as checked pointers, values that scripts pass (numbers, text, lists) by value.
template <class A>
struct Param {
    using Plain = std::remove_cvref_t<A>;
    static constexpr bool kObjectRef = std::is_reference_v<A> && std::is_class_v<Plain> &&
                                       !requires(const ScriptCall& c) { ScriptValue<Plain>::Read(c, 1); };
    using Held = std::conditional_t<kObjectRef, Plain*, Plain>;
    static Held Read(const ScriptCall& c, int i) {
        if constexpr (kObjectRef) {
            Plain* p = ScriptValue<Plain*>::Read(c, i);
            if (!p) throw ScriptError(c.Where(i) + ": expected an object, got nil");
            return p;
        } else {
            return ScriptValue<Plain>::Read(c, i);
        }
    }
    static decltype(auto) Pass(Held& h) {
        if constexpr (kObjectRef) return static_cast<A>(*h);
        else return static_cast<Held&>(h);
    }
};

template <class Sig, class F, size_t... I>
int Invoke(F& f, ScriptCall& call, std::index_sequence<I...>) {
    using Args = typename Sig::Args;
    using R = typename Sig::Result;
    // Braced initialisation reads the arguments left to right.
    std::tuple<typename Param<std::tuple_element_t<I, Args>>::Held...> held{
        Param<std::tuple_element_t<I, Args>>::Read(call, static_cast<int>(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
        std::invoke(f, Param<std::tuple_element_t<I, Args>>::Pass(std::get<I>(held))...);
        return 0;
    } else {
        ScriptValue<std::remove_cvref_t<R>>::Push(call,
                                                 std::invoke(f, Param<std::tuple_element_t<I, Args>>::Pass(std::get<I>(held))...));
        return 1;
    }
}

// A member function of a base class, called on the bound class T: scripts reach it through T.
template <class T, class R, class C, class... A>
auto OnSelf(R (C::*f)(A...)) {
    return [f](T& self, A... a) -> R { return (self.*f)(std::forward<A>(a)...); };
}
template <class T, class R, class C, class... A>
auto OnSelf(R (C::*f)(A...) const) {
    return [f](const T& self, A... a) -> R { return (self.*f)(std::forward<A>(a)...); };
}
template <class T, class R, class C, class... A>
auto OnSelf(R (C::*f)(A...) noexcept) {
    return [f](T& self, A... a) -> R { return (self.*f)(std::forward<A>(a)...); };
}
template <class T, class R, class C, class... A>
auto OnSelf(R (C::*f)(A...) const noexcept) {
    return [f](const T& self, A... a) -> R { return (self.*f)(std::forward<A>(a)...); };
}

// Adapts any callable to a native function whose script arguments are its parameters in order.
template <class F>
NativeFunction Wrap(F f) {
    using Sig = Signature<F>;
    return [f](ScriptCall& call) mutable -> int {
        return Invoke<Sig>(f, call, std::make_index_sequence<std::tuple_size_v<typename Sig::Args>>{});
    };
}

}  // namespace detail

// Binds a native class:
//   ScriptClassBuilder<StateManager>("StateManager")
//       .StaticProperty("Instance", [] { return StateManager::Instance(); })
//       .Method("SetToAllStates", &StateManager::SetToAllStates)
//       .Register();
// Methods take the object first (a member function, or a callable whose first parameter is T&).
// Component classes are cast from a component by type name and get Component's members.
template <class T>
class ScriptClassBuilder {
public:
    explicit ScriptClassBuilder(std::string name) {
        cls_.name = std::move(name);
        cls_.type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            cls_.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            cls_.findOn = [](const GameObject& o) -> Component* { return o.GetComponent<T>(); };
            if constexpr (!std::is_same_v<T, Component>) Base<Component>();
        }
    }

    template <class B>
        requires std::is_base_of_v<B, T>
    ScriptClassBuilder& Base() {
        cls_.base = &ScriptApi::Instance().Require(typeid(B));
        cls_.upcast = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }
    template <class F>
    ScriptClassBuilder& Method(const std::string& name, F f) {
        cls_.methods[name] = {Qualified(name), WrapMember(f)};
        return *this;
    }
    // A method that reads its arguments and pushes its results itself (self at index 1).
    ScriptClassBuilder& RawMethod(const std::string& name, NativeFunction f) {
        cls_.methods[name] = {Qualified(name), std::move(f)};
        return *this;
    }
    template <class G>
    ScriptClassBuilder& Property(const std::string& name, G get) {
        cls_.getters[name] = {Qualified(name), WrapMember(get)};
        return *this;
    }
    template <class G, class S>
    ScriptClassBuilder& Property(const std::string& name, G get, S set) {
        Property(name, get);
        cls_.setters[name] = {Qualified(name), WrapMember(set)};
        return *this;
    }
    // A readable and writable field of a plain member.
    template <class V>
    ScriptClassBuilder& Field(const std::string& name, V T::*member) {
        return Property(
            name, [member](T& self) -> V { return self.*member; },
            [member](T& self, V value) { self.*member = std::move(value); });
    }
    // self[key] reads and writes, e.g. a state table.
    template <class G, class S>
    ScriptClassBuilder& Indexer(G get, S set) {
        cls_.indexGet = NativeEntry{cls_.name + "[key]", detail::Wrap(get)};
        cls_.indexSet = NativeEntry{cls_.name + "[key]", detail::Wrap(set)};
        return *this;
    }
    template <class F>
    ScriptClassBuilder& StaticFunction(const std::string& name, F f) {
        cls_.staticFunctions[name] = {Qualified(name), detail::Wrap(f)};
        return *this;
    }
    template <class G>
    ScriptClassBuilder& StaticProperty(const std::string& name, G get) {
        cls_.staticGetters[name] = {Qualified(name), detail::Wrap(get)};
        return *this;
    }

    const ScriptClass& Register() { return ScriptApi::Instance().Add(std::move(cls_)); }

private:
    std::string Qualified(const std::string& member) const { return cls_.name + "." + member; }
    template <class F>
    static NativeFunction WrapMember(F f) {
        if constexpr (std::is_member_function_pointer_v<F>) return detail::Wrap(detail::OnSelf<T>(f));
        else return detail::Wrap(f);
    }
    ScriptClass cls_;
};

// A global table of functions without a native class behind it (`Log.Info`, `Scene.Find`).
class ScriptLibraryBuilder {
public:
    explicit ScriptLibraryBuilder(std::string name) {
        cls_.name = std::move(name);  // libraries have no instances, so no native type
    }
    template <class F>
    ScriptLibraryBuilder& Function(const std::string& name, F f) {
        cls_.staticFunctions[name] = {cls_.name + "." + name, detail::Wrap(f)};
        return *this;
    }
    // A function that reads its arguments and pushes its results itself.
    ScriptLibraryBuilder& RawFunction(const std::string& name, NativeFunction f) {
        cls_.staticFunctions[name] = {cls_.name + "." + name, std::move(f)};
        return *this;
    }
    const ScriptClass& Register();

private:
    ScriptClass cls_;
};

}  // namespace Quillon::Platform
