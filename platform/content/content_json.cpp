/*
 * Turns text into the parser's JSON values and values back into short excerpts. A plain scan of
 * the brackets runs before the parser, and the parser's own exceptions are rethrown as
 * ContentError with the file's name.
 */
#include "platform/content/content_json.h"

#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"

namespace Quillon::Platform {
namespace {

constexpr size_t kExcerptLength = 60;

void CheckDepth(std::string_view text, const std::string& file) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Raised before the test: 128 open brackets pass and the 129th throws.
            if (++depth > kMaxJsonDepth)
                throw ContentError(file + ": not valid JSON: values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

}  // namespace

nlohmann::json ParseContentJson(std::string_view text, const std::string& file) {
    CheckDepth(text, file);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

std::string JsonExcerpt(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kExcerptLength) text = text.substr(0, kExcerptLength) + "...";
    return text;
}

}  // namespace Quillon::Platform
