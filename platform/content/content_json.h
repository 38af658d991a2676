// Reading JSON that comes from outside (room content, settings, walkthroughs): any fault of the
// text is a ContentError naming the file, values nest no deeper than the code that walks them
// can follow, and error texts quote values only as a short excerpt. For code that works on the
// parser's values itself; field codecs read through JsonView (json_view.h) instead.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Quillon::Platform {

// Arrays and objects inside each other, at most; deeper text is refused before it is parsed, so
// neither the parser's value nor any walk over it can exhaust the stack.
inline constexpr int kMaxJsonDepth = 128;

// The parsed text, or a ContentError "<file>: not valid JSON: ..." for a syntax error, a number
// out of range, text that is not UTF-8, or values nested deeper than kMaxJsonDepth.
nlohmann::json ParseContentJson(std::string_view text, const std::string& file);

// The value as JSON text, cut to a few dozen characters.
std::string JsonExcerpt(const nlohmann::json& value);

}  // namespace Quillon::Platform
