// Content JSON read into a JsonDocument reads as the tree parser (ParseContentJson) reads the same
// text: the same values, members in key order with the last of equal keys, and the same message
// for text that is not valid.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"
#include "platform/content/content_json.h"
#include "platform/content/json_document.h"

using namespace Quillon::Platform;

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string TreeParserMessage(const std::string& text) {
    try {
        ParseContentJson(text, "Bad.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonDocumentTest, ReadsEveryValueAsTheTreeParserDoes) {
    const std::string texts[] = {
        R"({"b": 1, "a": [true, false, null, -2, 0, -0, 18446744073709551615, -9223372036854775808, 0.5, 1E2, -0.0]})",
        R"({"z": {"y": [], "x": {}}, "m": "", "a": "\u00e9\ud83d\ude00\n\"\\\/"})",
        R"({"key": 1, "other": 2, "key": "last"})",  // the last of equal keys counts
        R"(["a\u0000b", {"k": [[1, [2]], {"k": 3}]}])",
        "\xEF\xBB\xBF{\"after a byte-order mark\": true}",
        R"([100000000000000000000, -9223372036854775809])",  // integers beyond 64 bits: nearest double
        R"(  "a string alone"  )",
        Nested(kMaxJsonDepth),
    };
    for (const std::string& text : texts) {
        const JsonDocument document = JsonDocument::Parse(text, "Good.json");
        EXPECT_EQ(document.View().Dump(), ParseContentJson(text, "Good.json").dump()) << text;
    }
}

// A text of several MiB is parsed with buffers of its own rather than those the thread keeps for
// usual files; both read alike, and a usual file after it reads as before.
TEST(JsonDocumentTest, ATextLargerThanTheThreadKeepsForReadsAlikeAndSoDoesTheNextOne) {
    const std::string large = [] {
        std::string text = "{\"rows\": [";
        for (int i = 0; i < 80'000; ++i) text += (i ? ", " : "") + std::string(R"({"id": ")") + std::to_string(i) + R"(", "v": [1.5, true, null]})";
        return text + "]}";
    }();
    ASSERT_GT(large.size(), size_t{3} << 20);
    const std::string small = R"({"b": [1, 2], "a": "x"})";
    for (const std::string* text : {&small, &large, &small}) {
        const JsonDocument document = JsonDocument::Parse(*text, "Good.json");
        EXPECT_EQ(document.View().Dump(), ParseContentJson(*text, "Good.json").dump());
    }
    const std::string deep = large.substr(0, large.size() - 2) + ", " + Nested(kMaxJsonDepth) + "]}";
    try {
        JsonDocument::Parse(deep, "Bad.json");
        ADD_FAILURE() << "expected the depth to be refused";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), TreeParserMessage(deep));
    }
}

TEST(JsonDocumentTest, ViewsReachElementsMembersAndNumbersOfEachKind) {
    const JsonDocument document =
        JsonDocument::Parse(R"({"list": [3, -4, 18446744073709551615, 2.5, "s"], "b": {"k": 1, "a": 2, "k": 3}})", "Good.json");
    const JsonView root = document.View();
    const JsonView list = *root.Find("list");
    ASSERT_EQ(list.Size(), 5u);
    EXPECT_TRUE(list[0].IsUnsigned());
    EXPECT_EQ(list[0].Integer(), 3);
    EXPECT_FALSE(list[1].IsUnsigned());
    EXPECT_EQ(list[1].Integer(), -4);
    EXPECT_EQ(list[2].Unsigned(), 18446744073709551615ull);
    EXPECT_TRUE(list[3].IsNumber());
    EXPECT_FALSE(list[3].IsInteger());
    EXPECT_EQ(list[3].Float(), 2.5f);
    EXPECT_EQ(list[4].String(), "s");
    EXPECT_EQ(list[4].Size(), 1u);
    std::string keys;
    for (const JsonMember& m : root.Find("b")->Members()) keys += std::string(m.key) + "=" + m.value.Dump() + " ";
    EXPECT_EQ(keys, "a=2 k=3 ");
    EXPECT_FALSE(root.Contains("missing"));
    EXPECT_FALSE(list.Contains("list"));
    EXPECT_EQ(list.Members().begin(), list.Members().end());
}

TEST(JsonDocumentTest, TextThatIsNotValidHasTheTreeParsersMessage) {
    const std::string texts[] = {
        "", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "[1,]", "{} x", "[1.]", "[01]", "[1e400]", "[\"\\ud800\"]", "[\"\\udc00\"]",
        "[\"a\x01\"]", "[\"\xC0\x80\"]", "[\"\\x\"]", "{\"a\" 1}", "[tru]", Nested(kMaxJsonDepth + 1), "[[" + Nested(200),
    };
    for (const std::string& text : texts) {
        try {
            JsonDocument::Parse(text, "Bad.json");
            ADD_FAILURE() << "expected an error for " << text;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), TreeParserMessage(text)) << text;
        }
    }
}

}  // namespace
