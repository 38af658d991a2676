// Device services: dates, language codes, links, the command-line overrides and the device of
// the run.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/device/data_folder_lock.h"
#include "platform/device/desktop_device.h"
#include "platform/device/device_options.h"
#include "platform/device/headless_device.h"
#include "tests/support/save_faults.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;

namespace {

// Form and calendar are both checked: 2000 is a leap year and 1900 is not, "2025-1-01" lacks a
// digit, and "+025" has the right length but a sign where a digit belongs.
TEST(LocalDateTest, ParsesOnlyRealDatesInTheStrictForm) {
    const std::vector<std::pair<std::string, std::optional<LocalDate>>> cases = {
        {"2026-12-30", LocalDate{2026, 12, 30}}, {"2024-02-29", LocalDate{2024, 2, 29}},
        {"2000-02-29", LocalDate{2000, 2, 29}},  {"1900-02-29", std::nullopt},
        {"2025-02-29", std::nullopt},            {"2025-04-31", std::nullopt},
        {"2025-13-01", std::nullopt},            {"2025-00-10", std::nullopt},
        {"2025-1-01", std::nullopt},             {"2025/01/01", std::nullopt},
        {"2025-01-01T10:00", std::nullopt},      {"+025-01-01", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(LocalDate::Parse(text), expected) << text;
    EXPECT_EQ(LocalDate({2026, 1, 5}).ToString(), "2026-01-05");
}

TEST(LocalDateTest, DayNumbersCountWholeCalendarDays) {
    EXPECT_EQ(LocalDate({1970, 1, 1}).DaysSinceEpoch(), 0);
    EXPECT_EQ(LocalDate({1969, 12, 31}).DaysSinceEpoch(), -1);
    // 2024 is a leap year, so 29 February lies between the two dates and the difference is 2.
    EXPECT_EQ(LocalDate({2024, 3, 1}).DaysSinceEpoch() - LocalDate({2024, 2, 28}).DaysSinceEpoch(), 2);
    EXPECT_EQ(LocalDate({2027, 1, 1}).DaysSinceEpoch() - LocalDate({2026, 12, 31}).DaysSinceEpoch(), 1);
    // The range runs from about the year 53 to 9909, so each year fits four digits, and the step
    // of 997 days lands on varied months and days.
    for (int64_t day = -700000; day <= 2900000; day += 997) {
        const LocalDate date = LocalDate::FromDaysSinceEpoch(day);
        ASSERT_EQ(date.DaysSinceEpoch(), day) << date.ToString();
        // A text that fails to parse becomes a default date here, so it shows up as a mismatch
        // instead of an exception.
        ASSERT_EQ(LocalDate::Parse(date.ToString()).value_or(LocalDate{}), date) << day;
    }
}

TEST(DeviceLanguageTest, LocaleNamesReduceToTheirLanguageCode) {
    // The name is cut at the first "_", "-", "." or "@" and put in lower case. What remains must
    // be two or three letters, while C and POSIX stand for English.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"ja_JP.UTF-8", "ja"}, {"pt-BR", "pt"}, {"ES", "es"},  {"ko_KR", "ko"}, {"hi_IN.utf8", "hi"},
        {"C", "en"},           {"POSIX", "en"}, {"C.UTF-8", "en"}, {"de@euro", "de"}, {"fil_PH", "fil"},
        {"", std::nullopt},    {"j", std::nullopt}, {"ja1", std::nullopt}, {"english", std::nullopt},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(NormaliseLanguageCode(locale), code) << locale;
}

TEST(DeviceLanguageTest, TheLocaleEnvironmentIsReadInPriorityOrder) {
    struct Env {
        const char* name;
        // Empty optional means the variable was not set, which is restored differently from one
        // set to an empty text.
        std::optional<std::string> saved;
    };
    std::vector<Env> envs = {{"LANGUAGE", {}}, {"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    for (auto& e : envs) {
        // The value is copied before unsetenv, since the pointer from getenv need not stay valid
        // after the environment changes.
        if (const char* v = std::getenv(e.name)) e.saved = v;
        unsetenv(e.name);
    }
    EXPECT_EQ(LocaleLanguage(), "en");
    setenv("LANG", "es_ES.UTF-8", 1);
    EXPECT_EQ(LocaleLanguage(), "es");
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(LocaleLanguage(), "ko");
    // LANGUAGE may hold a list, of which the first entry counts. It goes before LC_ALL, which goes
    // before LANG.
    setenv("LANGUAGE", "pt_BR:pt:en", 1);
    EXPECT_EQ(LocaleLanguage(), "pt");
    // An empty LANGUAGE counts as not set, so LC_ALL decides again.
    setenv("LANGUAGE", "", 1);
    EXPECT_EQ(LocaleLanguage(), "ko");
    // Puts the environment back for later tests in the same process. The checks above are EXPECT
    // and not ASSERT, so a failed one cannot skip this.
    for (auto& e : envs) {
        if (e.saved) setenv(e.name, e.saved->c_str(), 1);
        else unsetenv(e.name);
    }
}

TEST(OpenUrlTest, OnlyLinksWithASchemeAreHandedOn) {
    // A link needs a scheme that starts with a letter and something after the colon, and a line
    // break anywhere refuses it.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/app", true}, {"market://details?id=x", true}, {"mailto:a@b.c", true},
        {"-n", false},                     {"--help", false},              {"example.org", false},
        {"https:", false},                 {"1http://x", false},           {"http://x\ny", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(IsOpenableUrl(url), ok) << url;

    HeadlessDevice device(std::filesystem::temp_directory_path());
    LogCapture log;
    device.OpenURL("https://example.org/store");
    device.OpenURL("--version");
    // Only the accepted link is recorded; the refused one leaves just its log line.
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.org/store"});
    EXPECT_TRUE(log.Contains("OpenURL: https://example.org/store"));
    EXPECT_TRUE(log.Contains("OpenURL: not a link: --version"));
}

class DeviceOptionsTest : public ::testing::Test {
protected:
    // Reads the arguments as a command line would be read. A bad value leaves here as a
    // CLI::ParseError, for the calling test to catch.
    DeviceOptions Parse(std::vector<std::string> args) {
        CLI::App app;
        DeviceOptions options;
        AddDeviceOptions(app, options);
        // The parser takes the first entry as the program name, so one is put in front. This has
        // to come before the pointers are collected, because inserting moves the strings they
        // point into.
        args.insert(args.begin(), "escape");
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        app.parse(static_cast<int>(argv.size()), argv.data());
        return options;
    }
    TempDir dir;
};

TEST_F(DeviceOptionsTest, CommandLineValuesOverrideTheDesktopDevice) {
    // The folder does not exist yet; the device creates it, as the is_directory check shows.
    const auto folder = dir.Path() / "data";
    DesktopDevice device(Parse({"--lang", "ja_JP", "--offline", "--data-dir", folder.string(), "--app-version", "1.0.2",
                                "--today", "2026-02-28"}),
                         false);
    // The option goes through the same reduction as a locale name: "ja_JP" becomes "ja".
    EXPECT_EQ(device.SystemLanguage(), "ja");
    EXPECT_EQ(device.InternetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(device.IsNetworkReachable());
    EXPECT_EQ(device.DataFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(device.AppVersion(), "1.0.2");
    EXPECT_EQ(device.Today(), (LocalDate{2026, 2, 28}));
}

TEST_F(DeviceOptionsTest, WithoutOptionsTheRealValuesApply) {
    // The data folder is still given, so that the test works in its temporary folder; the other
    // values come from the system and the build.
    DesktopDevice device(Parse({"--data-dir", dir.Path().string()}), false);
    EXPECT_EQ(device.AppVersion(), BuildAppVersion());
    EXPECT_EQ(device.SystemLanguage(), LocaleLanguage());
    EXPECT_EQ(device.Today(), SystemLocalTime().date);
    EXPECT_TRUE(device.MultiTouchEnabled());
}

TEST_F(DeviceOptionsTest, BadValuesAreRefusedWithTheOptionName) {
    // 2026-02-30 has the right form but is no real date, and the language has no Latin letters to
    // make a code from.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--today", "2026-02-30"}, {"--lang", "日本語"}}) {
        try {
            Parse(args);
            ADD_FAILURE() << args[0] << " " << args[1] << " was accepted";
        } catch (const CLI::ParseError& e) {
            EXPECT_NE(std::string(e.what()).find(args[0]), std::string::npos) << e.what();
        }
    }
}

}  // namespace

TEST(DataFolderLockTest, OneCopyHoldsTheFolderUntilItEnds) {
    Quillon::Testing::TempDir folder;
    {
        DataFolderLock first(folder.Path());
        // The second lock is refused even within one process, so the test needs no second program.
        EXPECT_THROW(DataFolderLock second(folder.Path()), DataFolderBusy);
        Quillon::Testing::TempDir other;
        EXPECT_NO_THROW(DataFolderLock elsewhere(other.Path())) << "another folder is free";
    }
    EXPECT_NO_THROW(DataFolderLock again(folder.Path())) << "the folder is free once the first copy has ended";
    // A folder that does not exist is an error and is not created.
    EXPECT_THROW(DataFolderLock missing(folder.Path() / "absent"), std::runtime_error);
    {
        // No copy can save over another in a folder that takes no writes: the game may play on.
        std::filesystem::remove(folder.Path() / DataFolderLock::kFileName);
        // With the lock file removed, the lock has to create it anew, which a read-only folder
        // prevents. The fault is held until the block ends, before `folder` itself is cleaned up.
        std::shared_ptr<void> readOnly = Quillon::Testing::MakeSaveFault(Quillon::Testing::SaveFault::ReadOnlyFolder, folder.Path());
        EXPECT_THROW(DataFolderLock unwritable(folder.Path()), DataFolderUnwritable);
    }
}
