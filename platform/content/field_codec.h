// How authored field values are read from content JSON, one codec per C++ type: Read takes the
// value through JsonView and Schema builds the JSON Schema of the values it accepts.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/content/authored_pool.h"
#include "platform/content/content_error.h"
#include "platform/content/json_value.h"
#include "platform/content/json_view.h"
#include "platform/core/authored.h"
#include "platform/core/component_registry.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Platform {

// Specialise for an enumeration: static constexpr std::pair<E, const char*> values[] = {...};
template <class E>
struct EnumNames;

// Specialise for a value record read field by field:
//   static constexpr const char* name = "StateSet";
//   template <class F> static void Fields(F&& f) { f("stateName", &StateSet::stateName); ... }
template <class R>
struct Record;

template <class T>
concept IsRecord = requires { Record<T>::name; };
template <class T>
concept IsNamedEnum = std::is_enum_v<T> && requires { EnumNames<T>::values; };

template <class T, class = void>
struct FieldCodec;

namespace detail {
// A JSON number as T, refusing what T cannot hold: 1e300 would load as infinity.
template <class T>
    requires std::is_floating_point_v<T>
T FiniteNumber(JsonView j, ReadContext& ctx) {
    T v;
    if constexpr (std::is_same_v<T, float>)
        v = j.Float();
    else
        v = static_cast<T>(j.Double());
    if (!std::isfinite(v)) ctx.Fail("the number " + j.Dump() + " is out of range for a float");
    return v;
}

// The JSON Schema of a field type's values: its codec's own, or any value for a codec that gives
// none.
template <class F>
JsonValue SchemaOf() {
    if constexpr (requires { FieldCodec<F>::Schema(); })
        return FieldCodec<F>::Schema();
    else
        return JsonValue::Object();
}

// {"type": type}: the schema of the values of one JSON type.
inline JsonValue TypeSchema(const char* type) { return JsonValue::Object({{"type", type}}); }

// The member names of an enumeration, as one schema.
template <class E>
JsonValue EnumNamesSchema() {
    JsonValue names = JsonValue::Array();
    for (const auto& [value, name] : EnumNames<E>::values) names.Append(name);
    return JsonValue::Object({{"enum", names}});
}

// An enumeration is authored by member name or by stored number.
template <class E>
JsonValue EnumSchema() {
    JsonValue numbers = JsonValue::Array();
    for (const auto& [value, name] : EnumNames<E>::values) numbers.Append(static_cast<long long>(value));
    return JsonValue::Object({{"anyOf", JsonValue::Array({EnumNamesSchema<E>(), JsonValue::Object({{"enum", numbers}})})}});
}

// A vector is an array of numbers or an object of named components.
inline JsonValue VectorSchema(int minItems, int maxItems, std::initializer_list<const char*> names) {
    JsonValue properties = JsonValue::Object();
    for (const char* n : names) properties.Set(n, TypeSchema("number"));
    return JsonValue::Object(
        {{"anyOf", JsonValue::Array({JsonValue::Object({{"type", "array"},
                                                         {"items", TypeSchema("number")},
                                                         {"minItems", minItems},
                                                         {"maxItems", maxItems}}),
                                      JsonValue::Object({{"type", "object"}, {"properties", properties}, {"additionalProperties", false}})})}});
}

// A value that may also be null: {"type": [type, "null"]}.
inline JsonValue NullableSchema(const char* type) { return JsonValue::Object({{"type", JsonValue::Array({type, "null"})}}); }

inline JsonValue RefSchema() {
    JsonValue schema = NullableSchema("string");
    schema.Set("pattern", "^#.");
    return schema;
}
}  // namespace detail

// Codecs for plain values have no references.
struct NoRefs {
    template <class T>
    static void Resolve(T&, const RefResolver&) {}
    template <class T>
    static void List(const T&, const std::string&, std::vector<RefUse>&) {}
    static constexpr bool hasRefs = false;
};

template <>
struct FieldCodec<bool> : NoRefs {
    static std::string Kind() { return "bool"; }
    static JsonValue Schema() { return detail::TypeSchema("boolean"); }
    static void Read(JsonView j, bool& v, ReadContext& ctx) {
        if (!j.IsBool()) ctx.Fail(std::string("expected bool, found ") + j.TypeName());
        v = j.Bool();
    }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> : NoRefs {
    static std::string Kind() { return "int"; }
    static JsonValue Schema() { return detail::TypeSchema("integer"); }
    static void Read(JsonView j, T& v, ReadContext& ctx) {
        if (!j.IsInteger()) ctx.Fail(std::string("expected int, found ") + j.TypeName());
        // A number is held as long long or, written without a sign, as unsigned long long; either
        // is checked against T before it is narrowed.
        using Limits = std::numeric_limits<T>;
        const bool fits = j.IsUnsigned() ? j.Unsigned() <= static_cast<unsigned long long>(Limits::max())
                                         : std::in_range<T>(j.Integer());
        if (!fits)
            ctx.Fail("the number " + j.Dump() + " is out of range (" + std::to_string(Limits::min()) + " to " +
                     std::to_string(Limits::max()) + ")");
        v = j.IsUnsigned() ? static_cast<T>(j.Unsigned()) : static_cast<T>(j.Integer());
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldCodec<T> : NoRefs {
    static std::string Kind() { return "float"; }
    static JsonValue Schema() { return detail::TypeSchema("number"); }
    static void Read(JsonView j, T& v, ReadContext& ctx) {
        if (!j.IsNumber()) ctx.Fail(std::string("expected float, found ") + j.TypeName());
        v = detail::FiniteNumber<T>(j, ctx);
    }
};

template <>
struct FieldCodec<std::string> : NoRefs {
    static std::string Kind() { return "string"; }
    static JsonValue Schema() { return detail::TypeSchema("string"); }
    static void Read(JsonView j, std::string& v, ReadContext& ctx) {
        if (!j.IsString()) ctx.Fail(std::string("expected string, found ") + j.TypeName());
        v = j.String();
    }
};

// Enumerations: by member name or by stored number.
template <IsNamedEnum E>
struct FieldCodec<E> : NoRefs {
    static std::string Kind() { return "enum"; }
    static JsonValue Schema() { return detail::EnumSchema<E>(); }
    static void Read(JsonView j, E& v, ReadContext& ctx) {
        if (j.IsString()) {
            for (const auto& [value, name] : EnumNames<E>::values)
                if (j.String() == name) {
                    v = value;
                    return;
                }
            ctx.Fail("unknown enumeration member '" + std::string(j.String()) + "'");
        }
        if (j.IsInteger()) {
            const auto n = j.Integer();
            for (const auto& [value, name] : EnumNames<E>::values)
                if (static_cast<long long>(value) == n) {
                    v = value;
                    return;
                }
            ctx.Fail("no enumeration member has the number " + std::to_string(n));
        }
        ctx.Fail(std::string("expected an enumeration name or number, found ") + j.TypeName());
    }
};

namespace detail {
inline float ReadComponentFloat(JsonView j, const char* key, size_t index, float fallback, ReadContext& ctx) {
    std::optional<JsonView> v;
    if (j.IsArray()) {
        if (index < j.Size()) v = j[index];
    } else {
        v = j.Find(key);
    }
    if (!v) return fallback;
    if (!v->IsNumber()) ctx.Fail(std::string("expected a number for '") + key + "', found " + v->TypeName());
    return FiniteNumber<float>(*v, ctx);
}
inline void CheckVectorShape(JsonView j, size_t minSize, size_t maxSize, const char* kind, ReadContext& ctx) {
    if (j.IsArray()) {
        if (j.Size() < minSize || j.Size() > maxSize) ctx.Fail(std::string("expected ") + kind + " as an array of " + std::to_string(minSize) + (minSize == maxSize ? "" : " to " + std::to_string(maxSize)) + " numbers");
    } else if (!j.IsObject()) {
        ctx.Fail(std::string("expected ") + kind + ", found " + j.TypeName());
    }
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> : NoRefs {
    static std::string Kind() { return "Vector2"; }
    static JsonValue Schema() { return detail::VectorSchema(2, 2, {"x", "y"}); }
    static void Read(JsonView j, Vector2& v, ReadContext& ctx) {
        detail::CheckVectorShape(j, 2, 2, "Vector2", ctx);
        v = {detail::ReadComponentFloat(j, "x", 0, 0, ctx), detail::ReadComponentFloat(j, "y", 1, 0, ctx)};
    }
};

template <>
struct FieldCodec<Vector3> : NoRefs {
    static std::string Kind() { return "Vector3"; }
    static JsonValue Schema() { return detail::VectorSchema(2, 3, {"x", "y", "z"}); }
    static void Read(JsonView j, Vector3& v, ReadContext& ctx) {
        detail::CheckVectorShape(j, 2, 3, "Vector3", ctx);
        v = {detail::ReadComponentFloat(j, "x", 0, 0, ctx), detail::ReadComponentFloat(j, "y", 1, 0, ctx),
             detail::ReadComponentFloat(j, "z", 2, 0, ctx)};
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, {"r":..}, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : NoRefs {
    static std::string Kind() { return "Color"; }
    static JsonValue Schema() {
        JsonValue hex = detail::TypeSchema("string");
        hex.Set("pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$");
        return JsonValue::Object({{"anyOf", JsonValue::Array({detail::VectorSchema(3, 4, {"r", "g", "b", "a"}), hex})}});
    }
    static void Read(JsonView j, Color& v, ReadContext& ctx);
};

template <>
struct Record<Rect> {
    static constexpr const char* name = "Rect";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("x", &Rect::x);
        f("y", &Rect::y);
        f("width", &Rect::width);
        f("height", &Rect::height);
    }
};

template <class T>
struct FieldCodec<AssetRef<T>> : NoRefs {
    static std::string Kind() { return "asset address"; }
    static JsonValue Schema() { return detail::NullableSchema("string"); }
    static void Read(JsonView j, AssetRef<T>& v, ReadContext& ctx) {
        if (j.IsNull()) {
            v.address.clear();
            return;
        }
        if (!j.IsString()) ctx.Fail(std::string("expected an asset address, found ") + j.TypeName());
        v.address = j.String();
        if (ctx.content) {
            try {
                ctx.content->CheckLaterAddress(v.address, {".json"});
            } catch (const ContentError& e) {
                ctx.Fail(e.what());
            }
        }
    }
};

// Assets loaded when the file is parsed, so a missing picture or clip is a load error that names
// the field. null means "none".
template <class T>
    requires requires(ContentSource& c, const std::string& a) { AssetLoader<T>::Load(c, a); }
struct FieldCodec<std::shared_ptr<const T>> : NoRefs {
    static std::string Kind() { return "asset address"; }
    static JsonValue Schema() { return detail::NullableSchema("string"); }
    static void Read(JsonView j, std::shared_ptr<const T>& v, ReadContext& ctx) {
        if (j.IsNull()) {
            v.reset();
            return;
        }
        if (!j.IsString()) ctx.Fail(std::string("expected an asset address, found ") + j.TypeName());
        if (!ctx.content) ctx.Fail("assets can only be loaded through a content store");
        try {
            v = ctx.content->LoadAsset<T>(std::string(j.String()));
        } catch (const ContentError& e) {
            ctx.Fail(e.what());
        }
    }
};

namespace detail {
inline std::string ReadRefId(JsonView j, ReadContext& ctx) {
    if (j.IsNull()) return {};
    if (!j.IsString() || j.String().size() < 2 || j.String()[0] != '#')
        ctx.Fail("expected a reference \"#id\", found " + j.Excerpt());
    return std::string(j.String().substr(1));
}
}  // namespace detail

template <>
struct FieldCodec<ObjectRef> {
    static constexpr bool hasRefs = true;
    static std::string Kind() { return "object reference"; }
    static JsonValue Schema() { return detail::RefSchema(); }
    static void Read(JsonView j, ObjectRef& v, ReadContext& ctx) { v.id = detail::ReadRefId(j, ctx); }
    static void Resolve(ObjectRef& v, const RefResolver& resolve) {
        if (!v.id.empty()) v.target = resolve(v.id);
    }
    static void List(const ObjectRef& v, const std::string& field, std::vector<RefUse>& out) {
        if (!v.id.empty()) out.push_back({field, v.id, "object", [](const ObjectPrototype&) { return true; }});
    }
};

template <class T>
struct FieldCodec<ComponentRef<T>> {
    static constexpr bool hasRefs = true;
    static std::string Kind() { return "component reference"; }
    static JsonValue Schema() { return detail::RefSchema(); }
    static void Read(JsonView j, ComponentRef<T>& v, ReadContext& ctx) { v.id = detail::ReadRefId(j, ctx); }
    static void Resolve(ComponentRef<T>& v, const RefResolver& resolve) {
        if (v.id.empty()) return;
        GameObject* o = resolve(v.id);
        v.target = o ? o->GetComponent<T>() : nullptr;
    }
    static void List(const ComponentRef<T>& v, const std::string& field, std::vector<RefUse>& out) {
        if (v.id.empty()) return;
        out.push_back({field, v.id, "a component of the referenced type", [](const ObjectPrototype& p) {
                           const ObjectPrototype& target = p.instanceOf ? p.instanceOf->root : p;
                           for (const auto& c : target.components)
                               if (dynamic_cast<const T*>(c.value.get())) return true;
                           return false;
                       }});
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    using Inner = FieldCodec<T>;
    static constexpr bool hasRefs = Inner::hasRefs;
    static std::string Kind() { return "list of " + Inner::Kind(); }
    static JsonValue Schema() { return JsonValue::Object({{"type", "array"}, {"items", detail::SchemaOf<T>()}}); }
    static void Read(JsonView j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.IsArray()) ctx.Fail("expected " + Kind() + ", found " + j.TypeName());
        v.clear();
        v.resize(j.Size());
        for (size_t i = 0; i < j.Size(); ++i) {
            ctx.fields.push_back("[" + std::to_string(i) + "]");
            Inner::Read(j[i], v[i], ctx);
            ctx.fields.pop_back();
        }
    }
    static void Resolve(std::vector<T>& v, const RefResolver& resolve) {
        if constexpr (hasRefs)
            for (auto& e : v) Inner::Resolve(e, resolve);
    }
    static void List(const std::vector<T>& v, const std::string& field, std::vector<RefUse>& out) {
        if constexpr (hasRefs)
            for (size_t i = 0; i < v.size(); ++i) Inner::List(v[i], field + "[" + std::to_string(i) + "]", out);
    }
};

// A shared authored value reads and documents as the value it holds. It is the same object in
// every instance, so it cannot hold references that resolve per instance.
template <class T>
struct FieldCodec<Authored<T>> : NoRefs {
    static_assert(!FieldCodec<T>::hasRefs, "an Authored value is shared by all instances and cannot hold #id references");
    static std::string Kind() { return FieldCodec<T>::Kind(); }
    static JsonValue Schema() { return detail::SchemaOf<T>(); }
    // Equal JSON in one file reads as one shared value: reading it again would give an equal
    // value (an Authored value holds no #id references, and assets load once per address).
    static void Read(JsonView j, Authored<T>& v, ReadContext& ctx) {
        const size_t hash = ctx.authored ? AuthoredPool::HashOf(j) : 0;
        if (ctx.authored) {
            if (std::shared_ptr<const void> read = ctx.authored->Find(typeid(T), j, hash)) {
                v = Authored<T>(std::static_pointer_cast<const T>(std::move(read)));
                return;
            }
        }
        T value;
        FieldCodec<T>::Read(j, value, ctx);
        v = Authored<T>(std::move(value));
        if (ctx.authored) ctx.authored->Keep(typeid(T), j, hash, v.Shared());
    }
};

namespace detail {
template <class R>
constexpr bool RecordHasRefs() {
    bool any = false;
    Record<R>::Fields([&]<class F>(const char*, F R::*) { any = any || FieldCodec<F>::hasRefs; });
    return any;
}
}  // namespace detail

template <IsRecord R>
struct FieldCodec<R> {
    static constexpr bool hasRefs = detail::RecordHasRefs<R>();
    static std::string Kind() { return Record<R>::name; }
    static JsonValue Schema() {
        JsonValue properties = JsonValue::Object();
        Record<R>::Fields([&]<class F>(const char* name, F R::*) { properties.Set(name, detail::SchemaOf<F>()); });
        return JsonValue::Object({{"type", "object"}, {"properties", properties}, {"additionalProperties", false}});
    }
    static void Read(JsonView j, R& v, ReadContext& ctx) {
        if (!j.IsObject()) ctx.Fail("expected " + Kind() + " as an object, found " + j.TypeName());
        for (const JsonMember& m : j.Members()) {
            bool known = false;
            Record<R>::Fields([&]<class F>(const char* name, F R::*member) {
                if (known || m.key != name) return;
                known = true;
                ctx.fields.push_back(std::string(".") + name);
                FieldCodec<F>::Read(m.value, v.*member, ctx);
                ctx.fields.pop_back();
            });
            if (!known) ctx.Fail("unknown field '" + std::string(m.key) + "' of " + Kind());
        }
    }
    static void Resolve(R& v, const RefResolver& resolve) {
        if constexpr (hasRefs)
            Record<R>::Fields([&]<class F>(const char*, F R::*member) { FieldCodec<F>::Resolve(v.*member, resolve); });
    }
    static void List(const R& v, const std::string& field, std::vector<RefUse>& out) {
        if constexpr (hasRefs)
            Record<R>::Fields([&]<class F>(const char* name, F R::*member) {
                FieldCodec<F>::List(v.*member, field + "." + name, out);
            });
    }
};

// Registers a component type:
//   ComponentBuilder<ObjectBase>("ObjectBase", "Quillon.Common...ObjectBase")
//       .Field("ownState", &ObjectBase::ownState)
//       .Register();
//
// Every member of a registered component has an initialiser of its own (`bool isMoveRoom =
// false;`): components are default-initialised (`new C`, not `new C()`), which spares the zero fill
// of the whole object that value-initialising a type without a constructor of its own costs every
// clone, so a member without one would hold whatever the memory held. A test constructs every
// registered type over two different fills and refuses a plain authored field left as it was found.
template <class C>
class ComponentBuilder {
public:
    ComponentBuilder(std::string name, std::string fullName) : probe_(new C) {
        info_.name = std::move(name);
        info_.fullName = std::move(fullName);
        info_.create = []() -> std::unique_ptr<Component> { return std::unique_ptr<Component>(new C); };
        info_.size = sizeof(C);
        info_.align = alignof(C);
        info_.construct = [](void* memory) -> Component* { return ::new (memory) C; };
    }

    template <class F, class Owner>
        requires std::is_base_of_v<Owner, C>
    ComponentBuilder& Field(std::string name, F Owner::*member) {
        info_.fields.push_back({name, FieldCodec<F>::Kind(), [] { return detail::SchemaOf<F>().Dump(); },
                                [member](Component& c, JsonView j, ReadContext& ctx) {
                                    FieldCodec<F>::Read(j, static_cast<C&>(c).*member, ctx);
                                }});
        copies_.push_back(CopyOf(member));
        if constexpr (FieldCodec<F>::hasRefs) {
            auto previousResolve = std::move(info_.resolveRefs);
            info_.resolveRefs = [previousResolve, member](Component& c, const RefResolver& r) {
                if (previousResolve) previousResolve(c, r);
                FieldCodec<F>::Resolve(static_cast<C&>(c).*member, r);
            };
            auto previousList = std::move(info_.listRefs);
            info_.listRefs = [previousList, member, name](const Component& c, std::vector<RefUse>& out) {
                if (previousList) previousList(c, out);
                FieldCodec<F>::List(static_cast<const C&>(c).*member, name, out);
            };
        }
        return *this;
    }

    const ComponentTypeInfo& Register() {
        info_.copies = FieldCopies(std::move(copies_));
        return ComponentRegistry::Instance().Add(std::move(info_));
    }

private:
    // Where the member lies in every C, measured on the builder's own instance.
    template <class F, class Owner>
    FieldCopies::Field CopyOf(F Owner::*member) const {
        const C& probe = *probe_;
        const auto* base = reinterpret_cast<const std::byte*>(&static_cast<const Component&>(probe));
        const std::ptrdiff_t offset = reinterpret_cast<const std::byte*>(&(probe.*member)) - base;
        if constexpr (std::is_trivially_copyable_v<F> && std::is_trivially_copy_assignable_v<F>)
            return {offset, sizeof(F), nullptr};
        else
            return {offset, sizeof(F), [](void* to, const void* from) { *static_cast<F*>(to) = *static_cast<const F*>(from); }};
    }

    ComponentTypeInfo info_;
    std::unique_ptr<const C> probe_;
    std::vector<FieldCopies::Field> copies_;
};

}  // namespace Quillon::Platform
