// Read access to one parsed JSON value, for the code that reads authored content field by field.
// The parser (nlohmann-json) is only seen by this layer's .cpp files: its header costs seconds in
// every file that includes it, and the field codecs are included by every registration file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Quillon::Platform {

class JsonElements;
struct JsonMember;

// A view of a value that lives elsewhere (a parsed document, a built schema), which must outlive
// the view. The accessors of one kind (Bool, Integer, String, ...) may only be called on a value
// of that kind; the Is... checks come first.
class JsonView {
public:
    explicit JsonView(const nlohmann::json& value) : value_(&value) {}

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;   // signed or unsigned, not a fraction
    bool IsUnsigned() const;  // an integer written without a sign, which may exceed long long
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;
    // "null", "boolean", "number", "string", "array" or "object", for messages.
    const char* TypeName() const;

    bool Bool() const;
    long long Integer() const;
    unsigned long long Unsigned() const;
    // A number as the nearest float or double; either may be infinite for a number out of range.
    float Float() const;
    double Double() const;
    const std::string& String() const;

    // The elements of an array or the members of an object.
    size_t Size() const;
    JsonView operator[](size_t index) const;
    JsonElements Elements() const;
    // An object's members in key order.
    std::vector<JsonMember> Members() const;
    std::optional<JsonView> Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key).has_value(); }

    // The value as compact JSON text, and cut to a few dozen characters for messages.
    std::string Dump() const;
    std::string Excerpt() const;

private:
    const nlohmann::json* value_;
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
        Iterator(JsonView array, size_t index) : array_(array), index_(index) {}
        JsonView operator*() const { return array_[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        JsonView array_;
        size_t index_;
    };

    explicit JsonElements(JsonView array) : array_(array), size_(array.Size()) {}
    Iterator begin() const { return {array_, 0}; }
    Iterator end() const { return {array_, size_}; }

private:
    JsonView array_;
    size_t size_;
};

inline JsonElements JsonView::Elements() const { return JsonElements(*this); }

}  // namespace Quillon::Platform
