// The <size=N> markup of text labels.
#include <gtest/gtest.h>

#include "platform/render/rich_text.h"

using namespace Quillon::Platform;

namespace {

// Runs ParseRichText over a table of labels with a base size of 36 and compares the spans in
// order. A closing tag brings back the size around it, a pair with nothing inside gives no span,
// neighbours of equal size join into one, and a size left open runs to the end.
TEST(RichText, SizeTagsNestAndAnythingElseStaysText) {
    struct Case {
        const char* text;
        std::vector<TextSpan> spans;
    } cases[] = {
        {"plain", {{"plain", 36}}},
        {"a<size=50>b</size>c", {{"a", 36}, {"b", 50}, {"c", 36}}},
        {"<size=20>x<size=60>y</size>z</size>", {{"x", 20}, {"y", 60}, {"z", 20}}},
        {"<size=50></size>", {}},
        {"<b>bold</b>", {{"<b>bold</b>", 36}}},
        {"stray</size>", {{"stray</size>", 36}}},
        {"<size=abc>x", {{"<size=abc>x", 36}}},
        {"<size=-5>x", {{"<size=-5>x", 36}}},
        {"<size=40", {{"<size=40", 36}}},
        {"<size=12.5>日本</size>", {{"日本", 12.5f}}},
        {"<size=40>unclosed", {{"unclosed", 40}}},
        {"<size=36>same</size> size", {{"same size", 36}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, 36), c.spans) << c.text;
}

}  // namespace
