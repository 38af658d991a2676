// A JSON value built by code (the JSON Schema of a field type), written out with Dump(). Content
// text is read into a JsonDocument (json_document.h) instead.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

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

    // Adds an element to an array, or sets a member of an object.
    void Append(JsonValue element);
    void Set(const std::string& key, JsonValue value);

    std::string Dump() const;

private:
    // Never null, except in a value moved from (which may only be assigned or destroyed).
    std::unique_ptr<nlohmann::json> value_;
};

}  // namespace Quillon::Platform
