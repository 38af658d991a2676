// Read access to one parsed JSON value, for the code that reads authored content field by field.
// The values are JsonDocument's own compact nodes (json_document.h), so reading is a few inline
// loads and no parser header reaches the field codecs, which every registration file includes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Platform {

// One value of a parsed document. A document's values lie in one array: the elements of an
// array, and the members of an object as key and value in turn (sorted by key, each key once),
// lie side by side `children` nodes after their container. So a view is one pointer, an element
// is reached by index and a member by binary search, and a document is freed at once.
struct JsonNode {
    enum class Type : uint8_t { Null, Bool, Integer, Double, String, Array, Object };

    Type type = Type::Null;
    bool natural = false;  // an integer that is not negative, held in `unsignedValue`
    uint32_t size = 0;     // a string's bytes, an array's elements, an object's members
    union {
        size_t children = 0;  // from this node to its first element or first member's key
        bool boolean;
        long long integer;
        unsigned long long unsignedValue;
        double number;
        const char* chars;
    };
};

class JsonElements;
class JsonMembers;

// A view of a value that lives in a JsonDocument, which must outlive the view. The accessors of
// one kind (Bool, Integer, String, ...) may only be called on a value of that kind; the Is...
// checks come first.
class JsonView {
public:
    explicit JsonView(const JsonNode& node) : node_(&node) {}

    bool IsNull() const { return node_->type == JsonNode::Type::Null; }
    bool IsBool() const { return node_->type == JsonNode::Type::Bool; }
    bool IsNumber() const { return IsInteger() || node_->type == JsonNode::Type::Double; }
    bool IsInteger() const { return node_->type == JsonNode::Type::Integer; }  // not a fraction
    // An integer that is not negative, which may exceed long long.
    bool IsUnsigned() const { return IsInteger() && node_->natural; }
    bool IsString() const { return node_->type == JsonNode::Type::String; }
    bool IsArray() const { return node_->type == JsonNode::Type::Array; }
    bool IsObject() const { return node_->type == JsonNode::Type::Object; }
    // "null", "boolean", "number", "string", "array" or "object", for messages.
    const char* TypeName() const;

    bool Bool() const { return node_->boolean; }
    long long Integer() const { return node_->natural ? static_cast<long long>(node_->unsignedValue) : node_->integer; }
    unsigned long long Unsigned() const {
        return node_->natural ? node_->unsignedValue : static_cast<unsigned long long>(node_->integer);
    }
    // A number as the nearest float or double; either may be infinite for a number out of range.
    float Float() const {
        if (!IsInteger()) return static_cast<float>(node_->number);
        return node_->natural ? static_cast<float>(node_->unsignedValue) : static_cast<float>(node_->integer);
    }
    double Double() const {
        if (!IsInteger()) return node_->number;
        return node_->natural ? static_cast<double>(node_->unsignedValue) : static_cast<double>(node_->integer);
    }
    std::string_view String() const { return {node_->chars, node_->size}; }

    // The elements of an array or the members of an object.
    size_t Size() const {
        if (IsArray() || IsObject()) return node_->size;
        return IsNull() ? 0 : 1;
    }
    JsonView operator[](size_t index) const { return JsonView(First()[index]); }
    JsonElements Elements() const;
    // An object's members in key order.
    JsonMembers Members() const;
    std::optional<JsonView> Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key).has_value(); }

    // The value as compact JSON text, and cut to a few dozen characters for messages.
    std::string Dump() const;
    std::string Excerpt() const;

private:
    const JsonNode* First() const { return node_ + node_->children; }

    const JsonNode* node_;
};

struct JsonMember {
    std::string_view key;
    JsonView value;
};

// The elements of an array, for range-for.
class JsonElements {
public:
    class Iterator {
    public:
        explicit Iterator(const JsonNode* node) : node_(node) {}
        JsonView operator*() const { return JsonView(*node_); }
        Iterator& operator++() {
            ++node_;
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        const JsonNode* node_;
    };

    JsonElements(const JsonNode* first, size_t size) : first_(first), size_(size) {}
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(first_ + size_); }

private:
    const JsonNode* first_;
    size_t size_;
};

// The members of an object in key order, for range-for.
class JsonMembers {
public:
    class Iterator {
    public:
        explicit Iterator(const JsonNode* key) : key_(key) {}
        JsonMember operator*() const { return {JsonView(*key_).String(), JsonView(key_[1])}; }
        Iterator& operator++() {
            key_ += 2;
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        const JsonNode* key_;
    };

    JsonMembers(const JsonNode* first, size_t size) : first_(first), size_(size) {}
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(first_ + 2 * size_); }

private:
    const JsonNode* first_;
    size_t size_;
};

// Empty for a value of another kind.
inline JsonElements JsonView::Elements() const { return {First(), IsArray() ? node_->size : 0}; }
inline JsonMembers JsonView::Members() const { return {First(), IsObject() ? node_->size : 0}; }

inline std::optional<JsonView> JsonView::Find(std::string_view key) const {
    if (!IsObject()) return std::nullopt;
    const JsonNode* keys = First();
    size_t low = 0, high = node_->size;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int order = JsonView(keys[2 * middle]).String().compare(key);
        if (order == 0) return JsonView(keys[2 * middle + 1]);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

}  // namespace Quillon::Platform
