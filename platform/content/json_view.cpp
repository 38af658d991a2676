#include "platform/content/json_view.h"

#include <nlohmann/json.hpp>

#include "platform/content/content_json.h"

namespace Quillon::Platform {
namespace {

// Messages quote values as the parser that reads the other JSON of the game writes them, so a
// value reads the same in every error text.
nlohmann::json ToJson(JsonView j) {
    if (j.IsBool()) return j.Bool();
    if (j.IsUnsigned()) return j.Unsigned();
    if (j.IsInteger()) return j.Integer();
    if (j.IsNumber()) return j.Double();
    if (j.IsString()) return std::string(j.String());
    if (j.IsArray()) {
        nlohmann::json array = nlohmann::json::array();
        for (const JsonView e : j.Elements()) array.push_back(ToJson(e));
        return array;
    }
    if (j.IsObject()) {
        nlohmann::json object = nlohmann::json::object();
        for (const JsonMember& m : j.Members()) object[std::string(m.key)] = ToJson(m.value);
        return object;
    }
    return nullptr;
}

}  // namespace

const char* JsonView::TypeName() const {
    switch (node_->type) {
        case JsonNode::Type::Null: return "null";
        case JsonNode::Type::Bool: return "boolean";
        case JsonNode::Type::Integer:
        case JsonNode::Type::Double: return "number";
        case JsonNode::Type::String: return "string";
        case JsonNode::Type::Array: return "array";
        case JsonNode::Type::Object: return "object";
    }
    return "null";
}

std::string JsonView::Dump() const { return ToJson(*this).dump(); }
std::string JsonView::Excerpt() const { return JsonExcerpt(ToJson(*this)); }

}  // namespace Quillon::Platform
