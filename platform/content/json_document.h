// A JSON document parsed from content text, read through JsonView. Its values are compact nodes
// in one array and its strings lie in one buffer, so a scene of thousands of objects is a few
// large blocks, built and freed in one go, rather than a heap block per value and per key.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json_view.h"

namespace Quillon::Platform {

class JsonDocument {
public:
    // Content text as ParseContentJson (content_json.h) reads it: the same values, and a
    // ContentError with the same message (line and column of a syntax error) for any fault.
    static JsonDocument Parse(std::string_view text, const std::string& file);

    JsonView View() const { return JsonView(nodes_.front()); }

private:
    JsonDocument() = default;
    friend class JsonDocumentBuilder;

    std::vector<JsonNode> nodes_;    // the root first
    std::unique_ptr<char[]> chars_;  // every string, unescaped
};

}  // namespace Quillon::Platform
