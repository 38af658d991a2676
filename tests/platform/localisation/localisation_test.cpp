// The localisation package over term files, and the label component that shows a term.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/localisation/localisation.h"
#include "platform/localisation/localised_text.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;
using Quillon::Testing::TestWorld;
using Quillon::Testing::WriteFile;

namespace {

// Each test starts with the same two term files on disk: English with three terms and Japanese
// without menu/new, so one fallback is at hand. Tests may add more files in their own bodies,
// because terms are taken at first use and not when the world is built.
class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScene2dComponents();
        RegisterLocalisationComponents();
        t.WriteContent("Localisation/English.json", R"({"menu/start": "Start", "menu/size": "xxx.xxx MB {0}", "menu/new": "New"})");
        t.WriteContent("Localisation/Japanese.json", R"({"menu/start": "スタート", "menu/size": "xxx.xxx MB {0}"})");
    }

    // Renders each problem as the text a person would read, in the order reported, so tests can
    // compare whole messages. Asking for the problems also makes the term files be read if they
    // were not yet.
    std::vector<std::string> ProblemTexts() {
        std::vector<std::string> texts;
        for (const TermProblem& p : t.localisation.Problems()) texts.push_back(p.ToString());
        return texts;
    }

    TestWorld t;
    // Bound to a member of the world above, so the declaration order matters: the world has to be
    // constructed first and outlives this reference.
    Localisation& l10n = t.localisation;
};

TEST_F(LocalisationTest, TranslatesInTheCurrentLanguageWithoutSubstitution) {
    EXPECT_EQ(l10n.CurrentLanguage(), "English");
    EXPECT_EQ(l10n.Translate("menu/start"), "Start");
    l10n.SetCurrentLanguage("Japanese");
    EXPECT_EQ(l10n.CurrentLanguage(), "Japanese");
    EXPECT_EQ(l10n.Translate("menu/start"), "スタート");
    EXPECT_EQ(l10n.Translate("menu/size"), "xxx.xxx MB {0}") << "placeholders are the caller's to replace";
    EXPECT_EQ(l10n.Languages(), (std::vector<std::string>{"English", "Japanese"}));
}

TEST_F(LocalisationTest, AMissingTranslationFallsBackToEnglishWithOneLogLine) {
    LogCapture log;
    l10n.SetCurrentLanguage("Japanese");
    // The second argument appears in the log line as the place that asked. The next lookup passes
    // none and must add no line, so the count stays 1 and the text still names Canvas/New.
    EXPECT_EQ(l10n.Translate("menu/new", "Canvas/New"), "New");
    EXPECT_EQ(l10n.Translate("menu/new"), "New");
    const std::string line = "localisation: the term 'menu/new' has no Japanese text in " +
                             (t.contentDir.Path() / "Localisation" / "Japanese.json").string() + "; English is shown (Canvas/New)";
    EXPECT_EQ(log.Count(line), 1) << "logged once per term and language";

    EXPECT_EQ(l10n.Translate("menu/none"), "menu/none") << "an unknown term shows its key";
    EXPECT_TRUE(log.Contains("localisation: no term file has the term 'menu/none'"));

    // No Klingon file exists, yet the name is accepted and kept; the lookup falls back to English,
    // with a message about the language as a whole instead of the single term.
    l10n.SetCurrentLanguage("Klingon");
    EXPECT_EQ(l10n.CurrentLanguage(), "Klingon") << "the package holds any name";
    EXPECT_EQ(l10n.Translate("menu/start"), "Start");
    EXPECT_TRUE(log.Contains("localisation: there are no texts in 'Klingon'; English is shown"));
}

TEST_F(LocalisationTest, FaultsOfTheTermFilesNameTheTermTheLanguageAndTheFile) {
    const auto dir = t.contentDir.Path() / "Localisation";
    // Korean carries two faults: MB has none of the xxx groups that English has twice in xxx.xxx,
    // and menu/old is unknown to English.
    t.WriteContent("Localisation/Korean.json", R"({"menu/start": "시작", "menu/size": "MB", "menu/new": "새로", "menu/old": "옛"})");
    // The closing brace is left out, so the whole file fails to parse; the Spanish file below
    // parses but holds a number where a text belongs.
    t.WriteContent("Localisation/Hindi.json", R"({"menu/start": 3)");
    t.WriteContent("Localisation/Spanish.json", R"({"menu/start": 3})");
    LogCapture log;
    const std::vector<std::string> expected = {
        (dir / "Hindi.json").string() + ": not valid JSON: ",
        (dir / "Spanish.json").string() + ": the Spanish text of the term 'menu/start' is not a text",
        (dir / "Japanese.json").string() + ": the term 'menu/new' has no Japanese text",
        (dir / "Korean.json").string() + ": the Korean text of the term 'menu/size' has 0 placeholders xxx, English has 2",
        (dir / "Korean.json").string() + ": the term 'menu/old' is not in English.json",
        (dir / "Spanish.json").string() + ": the term 'menu/new' has no Spanish text",
    };
    const std::vector<std::string> problems = ProblemTexts();
    // Compares beginnings only, because the Hindi message goes on with the parser's own detail.
    // The list is not exhaustive either: Spanish also lacks menu/size, which is not asked for
    // here.
    for (const std::string& want : expected) {
        bool found = false;
        for (const std::string& p : problems) found = found || p.starts_with(want);
        EXPECT_TRUE(found) << "expected a problem starting with: " << want;
    }
    EXPECT_EQ(log.Lines().size(), problems.size()) << "each fault is logged when the files are read";
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Error);
}

TEST_F(LocalisationTest, ReadsTheTermsOfEachRoomFolderAndReportsAMissingLanguageFile) {
    TempDir rooms;
    // One term is new and one repeats a key of the main folder. Both count in the message about
    // the absent Japanese file, hence 2 terms, although the repeated one is not used.
    WriteFile(rooms.Path() / "attic" / "Localisation" / "English.json", R"({"attic/title": "The Attic", "menu/start": "Go"})");
    t.content.AddFolder(rooms.Path());
    EXPECT_EQ(l10n.Translate("attic/title"), "The Attic") << "read as soon as the folder is added";
    EXPECT_EQ(l10n.Translate("menu/start"), "Start") << "the first folder's definition wins";
    const std::vector<std::string> problems = ProblemTexts();
    const auto attic = rooms.Path() / "attic" / "Localisation";
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        (attic / "Japanese.json").string() + ": missing: the 2 terms of this folder have no Japanese text"),
              problems.end());
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        (attic / "English.json").string() + ": the term 'menu/start' is already defined in " +
                            (t.contentDir.Path() / "Localisation").string() + "; that one is used"),
              problems.end());
}

TEST_F(LocalisationTest, TermsReadAheadAreThoseReadAtFirstUseAndAreReadAgainForOtherFolders) {
    t.WriteContent("Localisation/Spanish.json", R"({"menu/start": 3})");
    LogCapture log;
    l10n.ReadAhead();
    EXPECT_EQ(l10n.Translate("menu/start"), "Start");
    // A second instance over the same content, not read ahead, gives the reference list: problems
    // must match in text and in order.
    Localisation readAtUse(t.content);
    std::vector<std::string> expected;
    for (const TermProblem& p : readAtUse.Problems()) expected.push_back(p.ToString());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ProblemTexts(), expected);
    std::vector<std::string> logged;
    for (const LogLine& line : log.Lines()) logged.push_back(line.text);
    EXPECT_EQ(logged.size(), 2 * expected.size()) << "each of the two logged its faults once, when it took its terms";

    // Read ahead, then a folder comes: the terms are read again with it.
    TempDir rooms;
    WriteFile(rooms.Path() / "attic" / "Localisation" / "English.json", R"({"attic/title": "The Attic"})");
    // No lookup comes between reading ahead and adding the folder, so a result prepared for the
    // old set of folders would lack attic/title if it were used.
    l10n.ReadAhead();
    t.content.AddFolder(rooms.Path());
    EXPECT_EQ(l10n.Translate("attic/title"), "The Attic");
}

TEST_F(LocalisationTest, ALabelShowsItsTermAndFollowsEveryChangeAtOnce) {
    // The root starts inactive and the label starts with a question mark, so the Japanese text
    // seen later can come only from the LocalisedText component.
    t.WriteContent("Label.json", R"({"name": "Label", "rect": {}, "active": false, "children": [
        {"name": "Start", "rect": {}, "components": [{"type": "TextLabel", "text": "?"}, {"type": "LocalisedText", "term": "menu/start"}]}]})");
    l10n.SetCurrentLanguage("Japanese");
    GameObject& root = t.world.Instantiate("Label");
    root.SetActive(true);
    GameObject& label = *root.Find("Start");
    EXPECT_EQ(label.GetComponent<TextLabel>()->text, "スタート") << "written when created, before the first frame";
    l10n.SetCurrentLanguage("English");
    EXPECT_EQ(label.GetComponent<TextLabel>()->text, "Start");
    root.SetActive(false);
    l10n.SetCurrentLanguage("Japanese");
    EXPECT_EQ(label.GetComponent<TextLabel>()->text, "スタート") << "also while hidden";
    t.world.Destroy(root);
    // The language changes once more with the label gone; the frame in between lets the
    // destruction run its course before subscribers are counted.
    t.Frames(1);
    l10n.SetCurrentLanguage("English");
    EXPECT_EQ(l10n.LanguageChanged().SubscriberCount(), 0u) << "the subscription ends with the label";
}

TEST_F(LocalisationTest, ALabelWithoutATextLabelIsAContentErrorNamingItsObject) {
    t.WriteContent("Bare.json", R"({"name": "Bare", "rect": {}, "components": [{"type": "LocalisedText", "term": "menu/start"}]})");
    LogCapture log;
    t.world.Instantiate("Bare");
    bool named = false;
    for (const std::string& line : log.Texts()) named = named || line.find("LocalisedText on Bare needs a TextLabel") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
