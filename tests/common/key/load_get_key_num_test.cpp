// The key grant file in the data folder: what each kind of file yields, and the errors for a
// missing, unreadable or unparsable one (there is no default amount).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/key/load_get_key_num.h"
#include "tests/support/test_world.h"

namespace {

using Quillon::Common::Scripts::Key::KeyGrantFileError;
using Quillon::Common::Scripts::Key::LoadGetKeyNum;

// Writes one text after another to the same grant file and reads each through LoadJson, which
// gives either the number or a KeyGrantFileError. Since the path stays the same, a value
// remembered from an earlier read would show up as a wrong result in the next case.
TEST(LoadGetKeyNumTest, ReadsNumFromTheFileOnEveryCall) {
    Quillon::Testing::TestWorld t;
    const std::filesystem::path file = t.dataDir.Path() / "get_key_num.json";
    EXPECT_EQ(LoadGetKeyNum::FilePath(), file);
    struct Case {
        const char* text;
        std::optional<int32_t> num;  // nothing: KeyGrantFileError
    };
    // A missing Num counts as 0, negative numbers are accepted and other fields are ignored.
    // 2147483647 is the largest 32-bit value; one more is an error and does not wrap round.
    // Fractions, quoted numbers and null are not converted.
    for (const Case& c : {Case{R"({"Num": 3})", 3}, Case{"{}", 0}, Case{R"({"Num": -2, "Other": "x"})", -2},
                          Case{R"({"Num": 2147483647})", 2147483647}, Case{R"({"Num": 2147483648})", std::nullopt},
                          Case{R"({"Num": 1.5})", std::nullopt}, Case{R"({"Num": "3"})", std::nullopt}, Case{R"({"Num": null})", std::nullopt},
                          Case{"[3]", std::nullopt}, Case{"", std::nullopt}, Case{R"({"Num": 3)", std::nullopt},
                          Case{"<html>502</html>", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        Quillon::Testing::WriteFile(file, c.text);
        if (c.num) {
            EXPECT_EQ(LoadGetKeyNum::LoadJson(), *c.num);
        } else {
            try {
                LoadGetKeyNum::LoadJson();
                // Reached only when LoadJson returned. It records a failure without throwing, so
                // the handler below is not entered.
                ADD_FAILURE() << "read as a grant";
            } catch (const KeyGrantFileError& e) {
                // Searching backwards from position 0 can match only at the start, so the message
                // must open with the file's path.
                EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": ", 0), 0u) << e.what();
            }
        }
    }
}

TEST(LoadGetKeyNumTest, AMissingOrUnreadableFileIsAnError) {
    Quillon::Testing::TestWorld t;
    EXPECT_THROW(LoadGetKeyNum::LoadJson(), KeyGrantFileError) << "missing";
    // Here the path exists but cannot be read as a file, so testing for existence alone would not
    // catch it.
    std::filesystem::create_directories(t.dataDir.Path() / "get_key_num.json");
    EXPECT_THROW(LoadGetKeyNum::LoadJson(), KeyGrantFileError) << "a folder in its place";
}

}  // namespace
