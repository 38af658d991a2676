// The rich-text markup of text labels: <size=N>...</size> sets the size of the enclosed text (in
// the label's own units, nesting allowed). Anything else that looks like a tag, and a closing tag
// without its opening one, is shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Quillon::Platform {

struct TextSpan {
    std::string text;
    float size = 0;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Splits `text` into spans of one size each, `baseSize` outside any tag. Empty spans are dropped.
std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize);

}  // namespace Quillon::Platform
