// How authored field values are read from content JSON, one codec per C++ type. Only the .cpp
// files that register component types include this header (it pulls in nlohmann-json).
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/content_json.h"
#include "platform/core/component_registry.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Platform {

using Json = nlohmann::json;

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
T FiniteNumber(const Json& j, ReadContext& ctx) {
    const T v = j.get<T>();
    if (!std::isfinite(v)) ctx.Fail("the number " + j.dump() + " is out of range for a float");
    return v;
}
}  // namespace detail

inline std::string JsonTypeName(const Json& j) { return j.type_name(); }

namespace detail {
// The JSON Schema of a field type's values: its codec's own, or any value for a codec that gives
// none.
template <class F>
Json SchemaOf() {
    if constexpr (requires { FieldCodec<F>::Schema(); })
        return FieldCodec<F>::Schema();
    else
        return Json::object();
}

// An enumeration is authored by member name or by stored number.
template <class E>
Json EnumSchema() {
    Json names = Json::array(), numbers = Json::array();
    for (const auto& [value, name] : EnumNames<E>::values) {
        names.push_back(name);
        numbers.push_back(static_cast<long long>(value));
    }
    return {{"anyOf", {{{"enum", names}}, {{"enum", numbers}}}}};
}

// A vector is an array of numbers or an object of named components.
inline Json VectorSchema(int minItems, int maxItems, std::initializer_list<const char*> names) {
    Json properties = Json::object();
    for (const char* n : names) properties[n] = {{"type", "number"}};
    return {{"anyOf",
             {{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", minItems}, {"maxItems", maxItems}},
              {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}}}}};
}

inline Json RefSchema() { return {{"type", {"string", "null"}}, {"pattern", "^#."}}; }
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
    static Json Schema() { return {{"type", "boolean"}}; }
    static void Read(const Json& j, bool& v, ReadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected bool, found " + JsonTypeName(j));
        v = j.get<bool>();
    }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> : NoRefs {
    static std::string Kind() { return "int"; }
    static Json Schema() { return {{"type", "integer"}}; }
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected int, found " + JsonTypeName(j));
        // nlohmann converts out-of-range numbers by wrapping them, so the range is checked here.
        using Limits = std::numeric_limits<T>;
        const bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= static_cast<unsigned long long>(Limits::max())
                                                 : std::in_range<T>(j.get<long long>());
        if (!fits)
            ctx.Fail("the number " + j.dump() + " is out of range (" + std::to_string(Limits::min()) + " to " +
                     std::to_string(Limits::max()) + ")");
        v = j.get<T>();
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldCodec<T> : NoRefs {
    static std::string Kind() { return "float"; }
    static Json Schema() { return {{"type", "number"}}; }
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected float, found " + JsonTypeName(j));
        v = detail::FiniteNumber<T>(j, ctx);
    }
};

template <>
struct FieldCodec<std::string> : NoRefs {
    static std::string Kind() { return "string"; }
    static Json Schema() { return {{"type", "string"}}; }
    static void Read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected string, found " + JsonTypeName(j));
        v = j.get<std::string>();
    }
};

// Enumerations: by member name or by stored number.
template <IsNamedEnum E>
struct FieldCodec<E> : NoRefs {
    static std::string Kind() { return "enum"; }
    static Json Schema() { return detail::EnumSchema<E>(); }
    static void Read(const Json& j, E& v, ReadContext& ctx) {
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::values)
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
            ctx.Fail("unknown enumeration member '" + j.get<std::string>() + "'");
        }
        if (j.is_number_integer()) {
            const auto n = j.get<long long>();
            for (const auto& [value, name] : EnumNames<E>::values)
                if (static_cast<long long>(value) == n) {
                    v = value;
                    return;
                }
            ctx.Fail("no enumeration member has the number " + std::to_string(n));
        }
        ctx.Fail("expected an enumeration name or number, found " + JsonTypeName(j));
    }
};

namespace detail {
inline float ReadComponentFloat(const Json& j, const char* key, size_t index, float fallback, ReadContext& ctx) {
    const Json* v = nullptr;
    if (j.is_array()) {
        if (index < j.size()) v = &j[index];
    } else if (auto it = j.find(key); it != j.end()) {
        v = &*it;
    }
    if (!v) return fallback;
    if (!v->is_number()) ctx.Fail(std::string("expected a number for '") + key + "', found " + JsonTypeName(*v));
    return FiniteNumber<float>(*v, ctx);
}
inline void CheckVectorShape(const Json& j, size_t minSize, size_t maxSize, const char* kind, ReadContext& ctx) {
    if (j.is_array()) {
        if (j.size() < minSize || j.size() > maxSize) ctx.Fail(std::string("expected ") + kind + " as an array of " + std::to_string(minSize) + (minSize == maxSize ? "" : " to " + std::to_string(maxSize)) + " numbers");
    } else if (!j.is_object()) {
        ctx.Fail(std::string("expected ") + kind + ", found " + JsonTypeName(j));
    }
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> : NoRefs {
    static std::string Kind() { return "Vector2"; }
    static Json Schema() { return detail::VectorSchema(2, 2, {"x", "y"}); }
    static void Read(const Json& j, Vector2& v, ReadContext& ctx) {
        detail::CheckVectorShape(j, 2, 2, "Vector2", ctx);
        v = {detail::ReadComponentFloat(j, "x", 0, 0, ctx), detail::ReadComponentFloat(j, "y", 1, 0, ctx)};
    }
};

template <>
struct FieldCodec<Vector3> : NoRefs {
    static std::string Kind() { return "Vector3"; }
    static Json Schema() { return detail::VectorSchema(2, 3, {"x", "y", "z"}); }
    static void Read(const Json& j, Vector3& v, ReadContext& ctx) {
        detail::CheckVectorShape(j, 2, 3, "Vector3", ctx);
        v = {detail::ReadComponentFloat(j, "x", 0, 0, ctx), detail::ReadComponentFloat(j, "y", 1, 0, ctx),
             detail::ReadComponentFloat(j, "z", 2, 0, ctx)};
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, {"r":..}, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : NoRefs {
    static std::string Kind() { return "Color"; }
    static Json Schema() { return {{"anyOf", {detail::VectorSchema(3, 4, {"r", "g", "b", "a"}), {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}}}}; }
    static void Read(const Json& j, Color& v, ReadContext& ctx);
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
    static Json Schema() { return {{"type", {"string", "null"}}}; }
    static void Read(const Json& j, AssetRef<T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.address.clear();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an asset address, found " + JsonTypeName(j));
        v.address = j.get<std::string>();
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
    static Json Schema() { return {{"type", {"string", "null"}}}; }
    static void Read(const Json& j, std::shared_ptr<const T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an asset address, found " + JsonTypeName(j));
        if (!ctx.content) ctx.Fail("assets can only be loaded through a content store");
        try {
            v = ctx.content->LoadAsset<T>(j.get<std::string>());
        } catch (const ContentError& e) {
            ctx.Fail(e.what());
        }
    }
};

namespace detail {
inline std::string ReadRefId(const Json& j, ReadContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '#')
        ctx.Fail("expected a reference \"#id\", found " + JsonExcerpt(j));
    return j.get<std::string>().substr(1);
}
}  // namespace detail

template <>
struct FieldCodec<ObjectRef> {
    static constexpr bool hasRefs = true;
    static std::string Kind() { return "object reference"; }
    static Json Schema() { return detail::RefSchema(); }
    static void Read(const Json& j, ObjectRef& v, ReadContext& ctx) { v.id = detail::ReadRefId(j, ctx); }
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
    static Json Schema() { return detail::RefSchema(); }
    static void Read(const Json& j, ComponentRef<T>& v, ReadContext& ctx) { v.id = detail::ReadRefId(j, ctx); }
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
    static Json Schema() { return {{"type", "array"}, {"items", detail::SchemaOf<T>()}}; }
    static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected " + Kind() + ", found " + JsonTypeName(j));
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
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
    static Json Schema() {
        Json properties = Json::object();
        Record<R>::Fields([&]<class F>(const char* name, F R::*) { properties[name] = detail::SchemaOf<F>(); });
        return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
    }
    static void Read(const Json& j, R& v, ReadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected " + Kind() + " as an object, found " + JsonTypeName(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            Record<R>::Fields([&]<class F>(const char* name, F R::*member) {
                if (known || it.key() != name) return;
                known = true;
                ctx.fields.push_back(std::string(".") + name);
                FieldCodec<F>::Read(it.value(), v.*member, ctx);
                ctx.fields.pop_back();
            });
            if (!known) ctx.Fail("unknown field '" + it.key() + "' of " + Kind());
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
template <class C>
class ComponentBuilder {
public:
    ComponentBuilder(std::string name, std::string fullName) {
        info_.name = std::move(name);
        info_.fullName = std::move(fullName);
        info_.create = [] { return std::make_unique<C>(); };
    }

    template <class F, class Owner>
        requires std::is_base_of_v<Owner, C>
    ComponentBuilder& Field(std::string name, F Owner::*member) {
        info_.fields.push_back({name, FieldCodec<F>::Kind(), detail::SchemaOf<F>().dump(),
                                [member](Component& c, const Json& j, ReadContext& ctx) {
                                    FieldCodec<F>::Read(j, static_cast<C&>(c).*member, ctx);
                                },
                                [member](Component& to, const Component& from) {
                                    static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
                                }});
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

    const ComponentTypeInfo& Register() { return ComponentRegistry::Instance().Add(std::move(info_)); }

private:
    ComponentTypeInfo info_;
};

}  // namespace Quillon::Platform
