/*
 * Finds a value already read from equal JSON, so that a repeat can share it. HashOf and SameValue
 * walk a JSON tree by the same rules, so values that compare equal also hash equal; a change to
 * one needs the same change in the other. Find and Keep take the hash from their caller, who must
 * pass the same one for the same JSON.
 */
#include "platform/content/authored_pool.h"

#include <cstring>
#include <functional>

namespace Quillon::Platform {
namespace {

size_t Mix(size_t seed, size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

// Integers are tested before numbers in general, so 1 gives 2 and 1.5 gives 3, and the two stay
// different even if their bits agree.
int KindOf(JsonView v) {
    if (v.IsNull()) return 0;
    if (v.IsBool()) return 1;
    if (v.IsInteger()) return 2;
    if (v.IsNumber()) return 3;
    if (v.IsString()) return 4;
    return v.IsArray() ? 5 : 6;
}

// Numbers compare by their bits: 0 and -0 read differently, and an integer is not a fraction.
size_t NumberBits(JsonView v) {
    if (v.IsInteger()) return static_cast<size_t>(v.Unsigned());
    const double d = v.Double();
    size_t bits = 0;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof d);
    return bits;
}

}  // namespace

size_t AuthoredPool::HashOf(JsonView value) {
    size_t h = Mix(0, static_cast<size_t>(KindOf(value)));
    if (value.IsBool()) return Mix(h, value.Bool() ? 1 : 0);
    if (value.IsNumber()) return Mix(h, NumberBits(value));
    if (value.IsString()) return Mix(h, std::hash<std::string_view>{}(value.String()));
    if (value.IsArray()) {
        h = Mix(h, value.Size());
        for (const JsonView e : value.Elements()) h = Mix(h, HashOf(e));
    } else if (value.IsObject()) {
        h = Mix(h, value.Size());
        for (const JsonMember& m : value.Members()) h = Mix(Mix(h, std::hash<std::string_view>{}(m.key)), HashOf(m.value));
    }
    return h;
}

bool AuthoredPool::SameValue(JsonView a, JsonView b) {
    const int kind = KindOf(a);
    if (kind != KindOf(b)) return false;
    if (a.IsNull()) return true;
    if (a.IsBool()) return a.Bool() == b.Bool();
    if (a.IsNumber()) return NumberBits(a) == NumberBits(b);
    if (a.IsString()) return a.String() == b.String();
    if (a.Size() != b.Size()) return false;
    if (a.IsArray()) {
        for (size_t i = 0; i < a.Size(); ++i)
            if (!SameValue(a[i], b[i])) return false;
        return true;
    }
    // The sizes were found equal above, so am cannot run past its end while b's members are
    // walked.
    auto am = a.Members().begin();
    for (const JsonMember& bm : b.Members()) {
        const JsonMember m = *am;
        if (m.key != bm.key || !SameValue(m.value, bm.value)) return false;
        ++am;
    }
    return true;
}

std::shared_ptr<const void> AuthoredPool::Find(const std::type_info& type, JsonView value, size_t hash) const {
    // The type is not part of the hash, so the same JSON read as two types lies under one hash.
    // Comparing type and content also sorts out hash collisions.
    const auto [first, last] = entries_.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (*it->second.type == type && SameValue(it->second.json, value)) return it->second.value;
    return nullptr;
}

// Adds without looking for an equal entry, so Find has to come first.
void AuthoredPool::Keep(const std::type_info& type, JsonView value, size_t hash, std::shared_ptr<const void> read) {
    entries_.emplace(hash, Entry{&type, value, std::move(read)});
}

}  // namespace Quillon::Platform
