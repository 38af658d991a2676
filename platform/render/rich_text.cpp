/*
 * Splits marked-up text into runs of one size in a single pass, with a stack of open sizes whose
 * top applies to the bytes being gathered.
 */
#include "platform/render/rich_text.h"

#include <charconv>

namespace Quillon::Platform {

namespace {

// "<size=36>" (an optional sign and decimals are accepted); the size, or a negative value when the
// text at `at` is no such tag. `length` receives the tag's length.
float OpeningSizeTag(std::string_view text, size_t at, size_t& length) {
    constexpr std::string_view kOpen = "<size=";
    if (text.compare(at, kOpen.size(), kOpen) != 0) return -1;
    const size_t close = text.find('>', at + kOpen.size());
    if (close == std::string_view::npos) return -1;
    std::string_view number = text.substr(at + kOpen.size(), close - at - kOpen.size());
    // std::from_chars accepts a minus sign but no plus, so a plus is dropped first.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the tag: "36px" stops at the p and is refused.
    if (ec != std::errc() || end != number.data() + number.size() || number.empty() || value <= 0) return -1;
    // For "<size=36>" at 0, close is 8 and the length 9.
    length = close - at + 1;
    return value;
}

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize) {
    constexpr std::string_view kClose = "</size>";
    std::vector<TextSpan> spans;
    std::vector<float> sizes{baseSize};
    std::string current;
    // Reads the top of the stack, so it must run before a push or pop. Equal neighbours merge:
    // "a<size=20></size>b" at base 10 gives one span, "ab".
    auto flush = [&] {
        if (current.empty()) return;
        if (!spans.empty() && spans.back().size == sizes.back())
            spans.back().text += current;
        else
            spans.push_back({current, sizes.back()});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            size_t length = 0;
            if (const float size = OpeningSizeTag(text, i, length); size > 0) {
                flush();
                sizes.push_back(size);
                i += length;
                continue;
            }
            // The base size is never popped, so sizes.back() stays valid.
            if (sizes.size() > 1 && text.compare(i, kClose.size(), kClose) == 0) {
                flush();
                sizes.pop_back();
                i += kClose.size();
                continue;
            }
        }
        current += text[i++];
    }
    // With a tag left open, the tail keeps the innermost open size.
    flush();
    return spans;
}

}  // namespace Quillon::Platform
