#include "platform/content/json_value.h"

#include <nlohmann/json.hpp>

namespace Quillon::Platform {

JsonValue::JsonValue() : value_(std::make_unique<nlohmann::json>()) {}
JsonValue::JsonValue(std::nullptr_t) : JsonValue() {}
JsonValue::JsonValue(bool value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(int value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(long long value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(const char* value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(std::string value) : value_(std::make_unique<nlohmann::json>(std::move(value))) {}
JsonValue::JsonValue(const JsonValue& other) : value_(std::make_unique<nlohmann::json>(*other.value_)) {}
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) value_ = std::make_unique<nlohmann::json>(*other.value_);
    return *this;
}
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue JsonValue::Array(std::initializer_list<JsonValue> elements) {
    JsonValue array;
    *array.value_ = nlohmann::json::array();
    for (const JsonValue& e : elements) array.Append(e);
    return array;
}

JsonValue JsonValue::Object(std::initializer_list<std::pair<const char*, JsonValue>> members) {
    JsonValue object;
    *object.value_ = nlohmann::json::object();
    for (const auto& [key, value] : members) object.Set(key, value);
    return object;
}


void JsonValue::Append(JsonValue element) { value_->push_back(std::move(*element.value_)); }
void JsonValue::Set(const std::string& key, JsonValue value) { (*value_)[key] = std::move(*value.value_); }

std::string JsonValue::Dump() const { return value_->dump(); }

}  // namespace Quillon::Platform
