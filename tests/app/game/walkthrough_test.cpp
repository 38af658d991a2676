// Walkthrough files: every step kind is read, and a malformed step is named by number and text.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/walkthrough.h"
#include "tests/support/test_world.h"

using namespace Quillon::Game;

// Each step becomes a kind, its argument and a label made from both. Indexes count from 0, so
// steps[4] is the wait and steps[12] the restart. A step whose argument is just true, such as
// fetchCatalogue, is labelled by its kind alone, and the comment beside the first tap does not
// count as a second action.
TEST(Walkthrough, ReadsEveryStepKind) {
    const Walkthrough w = ParseWalkthrough(R"({"room": "r", "scene": "r/Scenes/Main", "steps": [
        {"tap": "North/Door", "comment": "the door"}, {"tapItem": "Key"}, {"press": "East/Lamp"}, {"release": "East/Lamp"},
        {"wait": 0.5}, {"expectState": {"name": "DoorOpen", "value": 1}}, {"expectActive": "A/B"}, {"expectInactive": "A/C"},
        {"expectLog": "Complete"}, {"screenshot": "a.png"}, {"pause": true}, {"resume": true}, {"restart": true},
        {"language": "Hindi"}, {"fetchCatalogue": true}, {"open": "Prefabs/GetKeyPopoup"}, {"openWatchAd": "study"}, {"key": "p"}]})");
    ASSERT_EQ(w.steps.size(), 18u);
    EXPECT_EQ(w.room, "r");
    EXPECT_EQ(w.steps[0].kind, "tap");
    EXPECT_EQ(w.steps[0].text, "North/Door");
    EXPECT_DOUBLE_EQ(w.steps[4].number, 0.5);
    EXPECT_EQ(w.steps[5].label, "expectState DoorOpen = 1");
    EXPECT_EQ(w.steps[12].kind, "restart");
    EXPECT_EQ(w.steps[13].label, "language Hindi");
    EXPECT_EQ(w.steps[14].label, "fetchCatalogue");
    EXPECT_EQ(w.steps[16].text, "study");
    EXPECT_EQ(w.steps[17].label, "key p");
}

// The JSON type decides the stored type: true gives a bool, 12.5 a float, 3 a 32-bit integer, a
// quoted text a string and [1, 0] a list of 32-bit integers. The comparisons check the type along
// with the value, which matters because a save is read back by type.
TEST(Walkthrough, SavedValuesKeepTheTypeTheirJsonReadsAs) {
    const Walkthrough w = ParseWalkthrough(R"({"room": "r", "scene": "r/Scenes/Title",
        "saved": {"Clear/r": true, "r/PlayingTime": 12.5, "r/count": 3, "r/name": "x", "r/hints": [1, 0]},
        "steps": [{"expectSaved": {"key": "r/PlayingTime", "value": 0.0}}, {"expectSaved": {"key": "r/count", "value": 0}}]})");
    ASSERT_EQ(w.saved.size(), 5u);
    std::map<std::string, SavedValue> saved;
    for (const SavedEntry& e : w.saved) saved[e.key] = e.value;
    EXPECT_EQ(saved.at("Clear/r"), SavedValue(true));
    EXPECT_EQ(saved.at("r/PlayingTime"), SavedValue(12.5f));
    EXPECT_EQ(saved.at("r/count"), SavedValue(int32_t{3}));
    EXPECT_EQ(saved.at("r/name"), SavedValue(std::string("x")));
    EXPECT_EQ(saved.at("r/hints"), SavedValue(std::vector<int32_t>{1, 0}));
    EXPECT_EQ(w.steps[0].saved, SavedValue(0.0f)) << "0.0 is a float, not the integer 0";
    EXPECT_EQ(w.steps[1].saved, SavedValue(int32_t{0}));
    // An object is not a value a save can hold here, so it is refused instead of dropped.
    EXPECT_THROW(ParseWalkthrough(R"({"room": "r", "scene": "s", "saved": {"k": {"a": 1}}, "steps": []})"), std::runtime_error);
}

TEST(Walkthrough, MalformedStepsAreNamed) {
    // The message is compared whole. It numbers steps from 1, repeats the step as compact JSON and
    // then gives the reason. A long step is cut: {"jump":" is 9 characters, and 51 of the 1000 x's
    // bring the quoted part to 60 before the dots. 1099511627776 is 2 to the power 40, beyond a
    // 32-bit integer. Text that is not valid JSON, including a number too large or nesting too
    // deep, is reported without a step number.
    struct Case {
        std::string steps;
        std::string message;
    } cases[] = {
        {R"([{"tap": "A"}, {"jump": "B"}])", "walkthrough step 2 ({\"jump\":\"B\"}): unknown step 'jump'"},
        {R"([{"wait": "long"}])", "walkthrough step 1 ({\"wait\":\"long\"}): 'wait' takes a number of seconds"},
        {R"([{"tap": "A", "wait": 1}])", "walkthrough step 1 ({\"tap\":\"A\",\"wait\":1}): a step does one thing; found 'tap' and 'wait'"},
        {R"([{"expectState": {"name": "X"}}])", "walkthrough step 1 ({\"expectState\":{\"name\":\"X\"}}): 'expectState' takes {\"name\": text, \"value\": 32-bit integer}"},
        {R"([{"expectState": {"name": "X", "value": 1099511627776}}])",
         "walkthrough step 1 ({\"expectState\":{\"name\":\"X\",\"value\":1099511627776}}): 'expectState' takes {\"name\": text, \"value\": 32-bit integer}"},
        {R"([{"wait": 1e400}])", "walkthrough: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"[" + std::string(65'000, '[') + std::string(65'000, ']') + "]", "walkthrough: not valid JSON: values nest deeper than 128 levels"},
        {R"([{"jump": ")" + std::string(1'000, 'x') + R"("}])", "walkthrough step 1 ({\"jump\":\"" + std::string(51, 'x') + "...): unknown step 'jump'"},
        {R"([{"expectSaved": {"key": "k", "value": [1.5]}}])",
         "walkthrough step 1 ({\"expectSaved\":{\"key\":\"k\",\"value\":[1.5]}}): 'expectSaved' takes {\"key\": text, \"value\": a save store value}"},
        {R"([{"restart": 1}])", "walkthrough step 1 ({\"restart\":1}): 'restart' takes true"},
        {R"([{"open": ""}])", "walkthrough step 1 ({\"open\":\"\"}): 'open' takes a text"},
        {R"([{}])", "walkthrough step 1 ({}): a step needs one of tap, tapItem, press, release, key, wait, expect..., screenshot, pause, resume, restart, language"},
        {R"([{"language": "hindi"}])", "walkthrough step 1 ({\"language\":\"hindi\"}): 'language' takes one of English, Japanese, Korean, Portuguese, Spanish, Hindi"},
        {R"([{"failNextAdLoad": 0}])", "walkthrough step 1 ({\"failNextAdLoad\":0}): 'failNextAdLoad' takes true or how many loads fail"},
        {R"([{"requestVideo": "Keys"}])",
         "walkthrough step 1 ({\"requestVideo\":\"Keys\"}): 'requestVideo' takes GetKey, WatchHint, WatchAnswer or ReleaseOmake"},
        {R"([{"expectAd": "banner"}])", "walkthrough step 1 ({\"expectAd\":\"banner\"}): 'expectAd' takes interstitial, rewarded or none"},
        {R"([{"key": "F1"}])", "walkthrough step 1 ({\"key\":\"F1\"}): 'key' takes a letter or a digit"},
        {R"([{"offline": "yes"}])", "walkthrough step 1 ({\"offline\":\"yes\"}): 'offline' takes true (offline) or false (online again)"},
    };
    for (const Case& c : cases) {
        try {
            ParseWalkthrough(std::string(R"({"room": "r", "scene": "s", "steps": )") + c.steps + "}");
            // Reached only when nothing was thrown; without it a malformed step that parsed would
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << c.steps;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_THROW(ParseWalkthrough(R"({"room": "r", "steps": []})"), std::runtime_error);
    EXPECT_THROW(ParseWalkthrough("[not json"), std::runtime_error);
}

// An include plays part of another walkthrough in place: by step numbers, or from after one step
// through another, named by their content; its own includes are read beside it.
TEST(WalkthroughFileTest, IncludesPlayTheNamedStepsOfAnotherWalkthroughInPlace) {
    Quillon::Testing::TempDir dir;
    // Six steps, with the same wait at 1 and 4 so that a match by content has two candidates. The
    // leaf is named without its folder, so it is found only if paths are taken from the file that
    // includes it.
    Quillon::Testing::WriteFile(dir.Path() / "rooms/inner.json", R"({"room": "r", "scene": "s", "steps": [
        {"wait": 1}, {"tap": "A"}, {"comment": "midway", "restart": true}, {"wait": 1}, {"tap": "B"}, {"include": "leaf.json"}]})");
    Quillon::Testing::WriteFile(dir.Path() / "rooms/leaf.json", R"({"room": "r", "scene": "s", "steps": [{"tap": "Leaf"}]})");
    struct Case {
        std::string include;
        std::vector<std::string> labels;
    };
    // Numbers count from 1 and both ends are played: from 2 to 3 gives the tap on A and the
    // restart. The step named by after is left out and the one named by through is kept. After the
    // restart, step 3, the search for the wait goes on from there and stops at step 4, not back at
    // step 1. The restart matches although the file gives it a comment too.
    for (const Case& c : {Case{R"({"include": "rooms/inner.json"})", {"wait 1", "tap A", "restart", "wait 1", "tap B", "tap Leaf"}},
                          Case{R"({"include": "rooms/inner.json", "from": 2, "to": 3})", {"tap A", "restart"}},
                          Case{R"({"include": "rooms/inner.json", "through": {"restart": true}})", {"wait 1", "tap A", "restart"}},
                          Case{R"({"include": "rooms/inner.json", "after": {"restart": true}, "through": {"wait": 1}})", {"wait 1"}},
                          Case{R"({"include": "rooms/inner.json", "after": {"tap": "B"}})", {"tap Leaf"}}}) {
        // Rewritten for each case; its own wait of 2 comes first, which shows that included steps
        // are placed after it.
        Quillon::Testing::WriteFile(dir.Path() / "outer.json", R"({"room": "r", "scene": "s", "steps": [{"wait": 2}, )" + c.include + "]}");
        std::vector<std::string> labels;
        for (const WalkthroughStep& step : ReadWalkthroughFile(dir.Path() / "outer.json").steps) labels.push_back(step.label);
        labels.erase(labels.begin());  // the outer walkthrough's own first step
        EXPECT_EQ(labels, c.labels) << c.include;
    }
    // In turn: an end step that the file does not contain, a start beyond its six steps, a file
    // that does not exist, and a range that ends before it begins.
    for (const char* bad : {R"({"include": "rooms/inner.json", "through": {"tap": "C"}})", R"({"include": "rooms/inner.json", "from": 7})",
                            R"({"include": "rooms/missing.json"})", R"({"include": "rooms/inner.json", "from": 4, "to": 2})"}) {
        Quillon::Testing::WriteFile(dir.Path() / "outer.json", std::string(R"({"room": "r", "scene": "s", "steps": [)") + bad + "]}");
        EXPECT_THROW(ReadWalkthroughFile(dir.Path() / "outer.json"), std::runtime_error) << bad;
    }
    EXPECT_THROW(ParseWalkthrough(R"({"room": "r", "scene": "s", "steps": [{"include": "rooms/inner.json"}]})"), std::runtime_error)
        << "an include needs the walkthrough's own folder";
}

namespace {

// Reads in binary so that no line-end translation alters the picture. A file that cannot be opened
// gives an empty string, on which the substr(1, 3) below throws, so two unreadable files cannot
// pass as equal pictures.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The screenshot tool's key in a headless run: the picture it writes is the frame as drawn, the
// same picture a screenshot step takes of the still room.
TEST(Walkthrough, TheScreenshotKeyWritesTheDrawnFrame) {
    Quillon::Testing::TempDir dir;
    const std::filesystem::path step = dir.Path() / "step.png";
    // The wait lets the room come to rest first, since the key and the screenshot step capture one
    // after the other and a moving room would differ between them.
    const Walkthrough w = ParseWalkthrough(R"({"room": "study", "scene": "study/Scenes/Main", "steps": [
        {"wait": 1.5}, {"key": "P"}, {"screenshot": ")" + step.string() + R"("}]})");
    std::ostringstream out;
    const WalkthroughResult result = RunWalkthrough(w, {ESCAPE_BUILT_CONTENT, dir.Path() / "data", dir.Path(), true, ""}, out);
    ASSERT_EQ(result.failed, 0) << out.str();

    // The key picks its own file name, so the folder is listed, and one entry means one press
    // wrote one picture.
    std::vector<std::filesystem::path> captured;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "SS" / "English")) captured.push_back(entry.path());
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].extension(), ".png");
    const std::string picture = Bytes(captured[0]);
    // A PNG file starts with a byte that is not text, followed by these three letters.
    EXPECT_EQ(picture.substr(1, 3), "PNG");
    EXPECT_EQ(picture, Bytes(step));
}

// A tap reports ok only when it reaches what it names as a finger would, and an error in the log
// fails the step it happened in (or the start) unless the walkthrough expects that very line.
TEST(Walkthrough, TapsThatReachNothingAndLoggedErrorsFail) {
    // Both saved and steps are fragments of JSON pasted between brackets. The how-to flag decides
    // whether the menu button is covered: the same tap fails without it and passes with it. A text
    // stored where a map is expected logs an error as the scene loads, reported as step 0, and an
    // expectLog for that line clears it even though that step comes later.
    struct Case {
        std::string saved;
        std::string steps;
        std::string failure;  // the report line expected; empty: every step passes
    } cases[] = {
        {"", R"({"wait": 2}, {"tap": "MainCanvas/MenuButton"})",
         "FAIL 2 tap MainCanvas/MenuButton: 'MainCanvas/MenuButton' is covered by 'HowToCanvas/Body/Shade'"},
        {"", R"({"wait": 2}, {"tap": "HowToCanvas/Body"})", "FAIL 2 tap HowToCanvas/Body: nothing listens to a tap on 'HowToCanvas/Body'"},
        {"", R"({"wait": 2}, {"press": "MainCanvas/MovePanel/BackButton"})",
         "FAIL 2 press MainCanvas/MovePanel/BackButton: no active object at 'MainCanvas/MovePanel/BackButton'"},
        {R"("study/doWatchHowto": true)", R"({"wait": 2}, {"tap": "MainCanvas/ItemBar/Items"})",
         "FAIL 2 tap MainCanvas/ItemBar/Items: 'MainCanvas/ItemBar/Items' has no hit area of its own: the tap lands on 'MainCanvas/ItemBar'"},
        {R"("study/doWatchHowto": true)", R"({"wait": 2}, {"tap": "MainCanvas/MenuButton"})", ""},
        {R"("study/doWatchHowto": true, "study/AllStates": "x")", R"({"wait": 1})",
         "FAIL 0 start study/Scenes/Main: logged an error: \"save key 'study/AllStates' holds a value of type string, not map<string,int>\""},
        {R"("study/doWatchHowto": true, "study/AllStates": "x")",
         R"({"expectLog": "save key 'study/AllStates' holds a value of type string, not map<string,int>"}, {"wait": 1})", ""},
    };
    for (const Case& c : cases) {
        Quillon::Testing::TempDir dir;
        const Walkthrough w =
            ParseWalkthrough(R"({"room": "study", "scene": "study/Scenes/Main", "saved": {)" + c.saved + R"(}, "steps": [)" + c.steps + "]}");
        std::ostringstream out;
        const WalkthroughResult result = RunWalkthrough(w, {ESCAPE_BUILT_CONTENT, dir.Path() / "data", dir.Path(), false, ""}, out);
        if (c.failure.empty()) {
            EXPECT_EQ(result.failed, 0) << out.str();
        } else {
            EXPECT_EQ(result.failed, 1) << out.str();
            // The added line end makes the match run to the end of the report line, so extra words
            // after the reason would fail.
            EXPECT_NE(out.str().find(c.failure + "\n"), std::string::npos) << out.str();
        }
    }
}
