// An owned JSON value: a document parsed from content text, or one built by code (the JSON Schema
// of a field type). Read it through View(); the parser stays inside json_value.cpp.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/json_view.h"

namespace Quillon::Platform {

class JsonValue {
public:
    JsonValue();  // null
    JsonValue(std::nullptr_t);
    JsonValue(bool value);
    JsonValue(int value);
    JsonValue(long long value);
    JsonValue(const char* value);
    JsonValue(std::string value);
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    static JsonValue Array(std::initializer_list<JsonValue> elements = {});
    static JsonValue Object(std::initializer_list<std::pair<const char*, JsonValue>> members = {});
    // Content text as ParseContentJson reads it: a ContentError naming `file` for any fault.
    static JsonValue Parse(std::string_view text, const std::string& file);

    // Adds an element to an array, or sets a member of an object.
    void Append(JsonValue element);
    void Set(const std::string& key, JsonValue value);

    JsonView View() const { return JsonView(*value_); }
    std::string Dump() const { return View().Dump(); }

private:
    // Never null, except in a value moved from (which may only be assigned or destroyed).
    std::unique_ptr<nlohmann::json> value_;
};

}  // namespace Quillon::Platform
