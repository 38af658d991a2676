/*
 * Builds one draft-07 JSON Schema that checks scene and template files against the component types
 * registered when it is called. ContentSchema gives each registered type a definition through
 * ComponentSchema and links the definitions by reference, which lets objects nest to any depth.
 * Branches are picked with if/then: scene or node, instance or object, then the component's type.
 * ordered_json keeps insertion order, so the written text follows the code.
 */
#include "app/content_tool/content_schema.h"

#include <nlohmann/json.hpp>

#include "platform/core/component_registry.h"

namespace Quillon::ContentTool {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Both bounds are inclusive: Numbers(2, 3) accepts [1, 2] and [1, 2, 3] but not [1].
OrderedJson Numbers(int minItems, int maxItems) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", minItems}, {"maxItems", maxItems}};
}

// Both forms share three keys of two or three numbers; rect adds five of exactly two. No key is
// required, but an unlisted one fails, so "pivot" inside a transform is rejected.
OrderedJson Placement(bool rect) {
    OrderedJson properties = {{"position", Numbers(2, 3)}, {"rotation", Numbers(2, 3)}, {"scale", Numbers(2, 3)}};
    if (rect)
        for (const char* key : {"anchoredPosition", "size", "anchorMin", "anchorMax", "pivot"}) properties[key] = Numbers(2, 2);
    return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

// One component type: "type" names it, every other key is one of its fields.
OrderedJson ComponentSchema(const Platform::ComponentTypeInfo& type) {
    // These two are listed beside the type's fields because additionalProperties false would
    // otherwise reject them.
    OrderedJson properties = {{"type", {{"const", type.name}}},
                              {"enabled", {{"type", "boolean"}, {"description", "false: the component starts disabled"}}}};
    for (const Platform::FieldInfo& field : type.fields) {
        const std::string schema = field.schema ? field.schema() : std::string();
        // A field without schema text gets an empty object, which accepts any value; parsing the
        // empty text would throw.
        OrderedJson value = schema.empty() ? OrderedJson::object() : OrderedJson::parse(schema);
        value["description"] = field.kind;
        properties[field.name] = std::move(value);
    }
    return {{"type", "object"}, {"description", type.fullName}, {"properties", properties}, {"required", {"type"}},
            {"additionalProperties", false}};
}

}  // namespace

std::string ContentSchema() {
    const Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Instance();
    OrderedJson components = OrderedJson::object();
    OrderedJson typeNames = OrderedJson::array();
    OrderedJson byType = OrderedJson::array();
    for (const std::string& name : registry.Names()) {
        components[name] = ComponentSchema(*registry.Find(name));
        typeNames.push_back(name);
        // The condition needs "required" as well: "properties" says nothing about an absent key,
        // so a component without a type would otherwise match every branch.
        byType.push_back({{"if", {{"properties", {{"type", {{"const", name}}}}}, {"required", {"type"}}}},
                          {"then", {{"$ref", "#/definitions/components/" + name}}}});
    }
    const OrderedJson name = {{"type", "string"}, {"description", "the object's name, a part of its path"}};
    const OrderedJson id = {{"type", "string"}, {"description", "what \"#id\" references in the same file name"}};
    const OrderedJson active = {{"type", "boolean"}};
    // The "not" clause fails only when transform and rect are both present; either one alone, or
    // neither, passes.
    const OrderedJson object = {
        {"type", "object"},
        {"properties",
         {{"name", name}, {"id", id}, {"tag", {{"type", "string"}}}, {"active", active}, {"transform", {{"$ref", "#/definitions/transform"}}},
          {"rect", {{"$ref", "#/definitions/rect"}}},
          {"components", {{"type", "array"}, {"items", {{"$ref", "#/definitions/component"}}}}},
          {"children", {{"type", "array"}, {"items", {{"$ref", "#/definitions/node"}}}}}}},
        {"not", {{"required", {"transform", "rect"}}}},
        {"additionalProperties", false}};
    // Tag, components and children are not listed, so they are rejected beside "template".
    const OrderedJson instance = {
        {"type", "object"},
        {"properties",
         {{"template", {{"type", "string"}, {"description", "the address of the template placed here"}}}, {"name", name}, {"id", id},
          {"active", active}, {"transform", {{"$ref", "#/definitions/transform"}}}, {"rect", {{"$ref", "#/definitions/rect"}}}}},
        {"required", {"template"}},
        {"not", {{"required", {"transform", "rect"}}}},
        {"additionalProperties", false}};
    // An unknown type matches no branch of allOf and would pass there, so the enum has to reject
    // it. Extra keys are left to the definitions of the types: additionalProperties false here
    // would see only "type" and refuse every field.
    const OrderedJson component = {{"type", "object"},
                                   {"properties", {{"type", {{"enum", typeNames}}}}},
                                   {"required", {"type"}},
                                   {"allOf", byType}};
    const OrderedJson scene = {{"type", "object"},
                               {"properties", {{"objects", {{"type", "array"}, {"items", {{"$ref", "#/definitions/node"}}}}}}},
                               {"required", {"objects"}},
                               {"additionalProperties", false}};
    const OrderedJson schema = {
        {"$schema", "http://json-schema.org/draft-07/schema#"},
        {"title", "Room scene or template"},
        {"description", "A scene file ({\"objects\": [...]}) or a template file (one object), as the content loader reads them"},
        {"definitions",
         {{"transform", Placement(false)},
          {"rect", Placement(true)},
          {"object", object},
          {"instance", instance},
          {"node", {{"if", {{"required", {"template"}}}}, {"then", {{"$ref", "#/definitions/instance"}}}, {"else", {{"$ref", "#/definitions/object"}}}}},
          {"component", component},
          {"components", components}}},
        {"if", {{"required", {"objects"}}}},
        {"then", {{"$ref", "#/definitions/scene"}}},
        {"else", {{"$ref", "#/definitions/node"}}}};
    // The schema above is const, so the scene definition is added to a copy and comes last among
    // the definitions.
    OrderedJson out = schema;
    out["definitions"]["scene"] = scene;
    return out.dump(2) + "\n";
}

}  // namespace Quillon::ContentTool
