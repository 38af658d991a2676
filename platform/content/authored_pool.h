// The Authored values read from one file, by the JSON they were read from. A view's objects often
// repeat the same lists word for word (conditions, watched states, sprite rules); each repeat
// takes a counted reference to the value read first instead of a copy of its own, so a template
// of thousands of such objects holds each distinct list once, and instances made from it read
// the same few lists instead of one cold copy each.
//
// Sharing is sound because an Authored value is read-only once read (see authored.h): nothing
// writes through it at run time, and a component that needs another value assigns a new one,
// which leaves the other holders as they were. Only values of one file are shared: a reloaded
// file builds new values, and the objects made from the old ones keep theirs.
#pragma once

#include <cstddef>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/content/json_view.h"

namespace Quillon::Platform {

class AuthoredPool {
public:
    // What identifies a JSON value here: its kind and content, keys in order (a document keeps
    // each object's members sorted and each key once, so equal content has equal nodes).
    static size_t HashOf(JsonView value);
    static bool SameValue(JsonView a, JsonView b);

    // The value of `type` read from JSON equal to `value` (whose hash is `hash`), if any.
    std::shared_ptr<const void> Find(const std::type_info& type, JsonView value, size_t hash) const;
    void Keep(const std::type_info& type, JsonView value, size_t hash, std::shared_ptr<const void> read);

private:
    struct Entry {
        const std::type_info* type;
        JsonView json;  // in the file's document, which outlives the pool
        std::shared_ptr<const void> value;
    };
    std::unordered_multimap<size_t, Entry> entries_;
};

}  // namespace Quillon::Platform
