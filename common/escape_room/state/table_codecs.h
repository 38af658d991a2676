// How authored tables are read from content: an array of {"key": ..., "value": ...} objects in
// authored order.
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/escape_room/state/authored_table.h"
#include "common/escape_room/state/diff_name_dictionary.h"
#include "common/escape_room/state/hint_name_dictionary.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {

// Ordinary maps also have key_type and mapped_type; pair_type and the base class check keep them
// out, while a table several classes below AuthoredTable still matches.
template <class T>
concept IsAuthoredTable = requires {
    typename T::key_type;
    typename T::mapped_type;
    typename T::pair_type;
} && std::derived_from<T, Common::Scripts::Tool::AuthoredTable<typename T::key_type, typename T::mapped_type,
                                                                 typename T::pair_type>>;

template <IsAuthoredTable T>
struct FieldCodec<T> {
    using Key = typename T::key_type;
    using Value = typename T::mapped_type;
    using Pair = typename T::pair_type;
    // Only the value type counts: keys are never resolved or listed, so a key type must not hold
    // references.
    static constexpr bool hasRefs = FieldCodec<Value>::hasRefs;

    static std::string Kind() { return "list of key/value pairs of " + FieldCodec<Value>::Kind(); }
    static JsonValue Schema() {
        // Mirrors the checks in Read, both members required and no others allowed, so a change to
        // one needs the same change in the other.
        const JsonValue pair = JsonValue::Object(
            {{"type", "object"},
             {"properties", JsonValue::Object({{"key", detail::SchemaOf<Key>()}, {"value", detail::SchemaOf<Value>()}})},
             {"required", JsonValue::Array({"key", "value"})},
             {"additionalProperties", false}});
        return JsonValue::Object({{"type", "array"}, {"items", pair}});
    }

    static void Read(JsonView j, T& table, ReadContext& ctx) {
        if (!j.IsArray()) ctx.Fail("expected " + Kind() + ", found " + j.TypeName());
        std::vector<Pair> list;
        list.reserve(j.Size());
        for (size_t i = 0; i < j.Size(); ++i) {
            // Keeps the path to the value being read: for the third pair it is "[2]", and
            // "[2].value" while ReadMember reads its value. Each push needs its pop, or later
            // entries would carry a wrong path.
            ctx.fields.push_back("[" + std::to_string(i) + "]");
            const JsonView entry = j[i];
            if (!entry.IsObject()) ctx.Fail(std::string("expected a {\"key\", \"value\"} object, found ") + entry.TypeName());
            // Checked before the members are read, so a misspelt "valu" is reported as an unknown
            // field and not as a missing 'value'.
            for (const JsonMember& m : entry.Members())
                if (m.key != "key" && m.key != "value") ctx.Fail("unknown field '" + std::string(m.key) + "' of a key/value pair");
            Key key{};
            Value value{};
            ReadMember(entry, "key", key, ctx);
            ReadMember(entry, "value", value, ctx);
            list.emplace_back(std::move(key), std::move(value));
            ctx.fields.pop_back();
        }
        // Assigned only after the whole array has been read; it replaces earlier pairs instead of
        // adding to them. An empty array gives an empty table.
        table.m_list = std::move(list);
    }

    static void Resolve(T& table, const RefResolver& resolve) {
        if constexpr (hasRefs)
            for (Pair& pair : table.m_list) {
                // A copy of the value is resolved and the pair rebuilt around it with the same
                // key, so the order of the pairs does not change.
                Value value = pair.Value();
                FieldCodec<Value>::Resolve(value, resolve);
                pair = Pair(pair.Key(), std::move(value));
            }
    }

    // Extends the path in the same form as Read: with field "hints", the second pair's value is
    // listed under "hints[1].value".
    static void List(const T& table, const std::string& field, std::vector<RefUse>& out) {
        if constexpr (hasRefs)
            for (size_t i = 0; i < table.m_list.size(); ++i)
                FieldCodec<Value>::List(table.m_list[i].Value(), field + "[" + std::to_string(i) + "].value", out);
    }

private:
    template <class M>
    static void ReadMember(JsonView entry, const char* name, M& member, ReadContext& ctx) {
        const std::optional<JsonView> value = entry.Find(name);
        // Tested before the name is pushed, so the path still ends at the pair. The dereference
        // below relies on Fail not returning.
        if (!value) ctx.Fail(std::string("a key/value pair needs '") + name + "'");
        ctx.fields.push_back(std::string(".") + name);
        FieldCodec<M>::Read(*value, member, ctx);
        ctx.fields.pop_back();
    }
};

// A shared mutable record (FindSet): read as the record's object into a fresh instance.
template <class R>
    requires(IsRecord<R> && !std::is_const_v<R>)
struct FieldCodec<std::shared_ptr<R>> {
    static constexpr bool hasRefs = FieldCodec<R>::hasRefs;
    static std::string Kind() { return FieldCodec<R>::Kind(); }
    static JsonValue Schema() { return FieldCodec<R>::Schema(); }
    static void Read(JsonView j, std::shared_ptr<R>& v, ReadContext& ctx) {
        // A new record for each read, so two pairs never share one, and `v` keeps its old record
        // until the new one is complete.
        auto record = std::make_shared<R>();
        FieldCodec<R>::Read(j, *record, ctx);
        v = std::move(record);
    }
    static void Resolve(std::shared_ptr<R>& v, const RefResolver& resolve) {
        // A null pointer has nothing to resolve. Otherwise the record is changed in place, which
        // every holder of the pointer sees.
        if (v) FieldCodec<R>::Resolve(*v, resolve);
    }
    static void List(const std::shared_ptr<R>& v, const std::string& field, std::vector<RefUse>& out) {
        if (v) FieldCodec<R>::List(*v, field, out);
    }
};

template <>
struct Record<Common::Scripts::EscapeRoom::Tool::CustomDictionary::HintNamePrefabs::HintAnswerPrefabs> {
    using R = Common::Scripts::EscapeRoom::Tool::CustomDictionary::HintNamePrefabs::HintAnswerPrefabs;
    static constexpr const char* name = "HintAnswerPrefabs";
    template <class F>
    static constexpr void Fields(F&& f) {
        // The visitor gets each name with its member pointer; a member left out here is invisible
        // to whatever walks the record through Fields.
        f("hintPrefab", &R::hintPrefab);
        f("answerPrefab", &R::answerPrefab);
    }
};

// The shared_ptr codec above creates its record with make_shared and no arguments, so FindSet must
// stay default constructible.
template <>
struct Record<Common::Scripts::EscapeRoom::Tool::CustomDictionary::DiffNameFindSet::FindSet> {
    using R = Common::Scripts::EscapeRoom::Tool::CustomDictionary::DiffNameFindSet::FindSet;
    static constexpr const char* name = "FindSet";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("IsFind", &R::IsFind);
        f("DisplayCheckMark", &R::DisplayCheckMark);
    }
};

}  // namespace Quillon::Platform
