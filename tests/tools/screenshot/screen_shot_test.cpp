// The screenshot tool: time stamps, the folder per language made on its first capture, the file
// name and log lines of a capture, and which key presses capture.
#include <gtest/gtest.h>


#include "common/language/language_manager.h"
#include "platform/core/log.h"
#include "platform/core/screen_capture.h"
#include "platform/files/file_bytes.h"
#include "platform/input/keyboard_input.h"
#include "tests/support/test_world.h"
#include "tools/screenshot/screen_shot.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::LanguageManager;
using Quillon::Common::Scripts::Tool::ScreenShot;
using Quillon::Common::Scripts::Types::LanguageType;
using Quillon::Testing::TestWorld;
using Quillon::Testing::WriteFile;

namespace {

// Each test gets its own run with one ScreenShot tool, a clock set to 15 March 2026, 14:25:30, and
// a writer that saves text in place of a picture.
class ScreenShotTest : public ::testing::Test {
protected:
    ScreenShotTest() {
        Quillon::Common::Scripts::Tool::RegisterScreenShotComponents();
        t.device.SetNow({{2026, 3, 15}, 14, 25, 30});
        // Both languages the tests use get an empty term file.
        for (const char* language : {"English", "Japanese"}) t.WriteContent(std::string("Localisation/") + language + ".json", "{}");
        // Stands in for the host that draws: writes which frame was drawn, after drawing it.
        ScreenCapture& capture = ScreenCapture::Current();
        // The frame number in the file lets a test tell which frame was captured and whether a
        // later capture replaced it.
        capture.SetWriter([this](const std::filesystem::path& file, std::string&) {
            WriteFile(file, "frame " + std::to_string(t.world.FrameCount()));
            return true;
        });
        // A capture is only requested during the update; this draw step carries it out within the
        // same tick.
        t.world.AddFrameStep(FrameStep::Draw, [&capture] { capture.WritePending(); });
        t.WriteContent("ScreenShot.json", R"({"name": "ScreenShot", "components": [{"type": "ScreenShot"}]})");
        tool = t.world.Instantiate("ScreenShot").GetComponent<ScreenShot>();
        t.Frames(1);
    }

    // Two frames: one sees the key go down, the next sees it up. Without the release, a second
    // call would count as a held key and capture nothing.
    void PressP() {
        KeyboardInput::Current().Press(KeyCode::P);
        t.Frames(1);
        KeyboardInput::Current().Release(KeyCode::P);
        t.Frames(1);
    }
    // Spelled just as the tool joins it, with the ".." left in, because the tests compare it with
    // log lines as text.
    std::string Folder(const std::string& language) const { return (scratch.Path() / "data").string() + "/../SS/" + language + "/"; }

    // The data folder one level down, so that the tool's "../SS" stays inside this test's folder.
    Quillon::Testing::TempDir scratch;
    // The lambda runs while `t` is being built and reads `scratch`, so `scratch` must stay
    // declared above it.
    TestWorld t{[this](RunBuilder& b) { b.DataFolder(scratch.Path() / "data"); }};
    ScreenShot* tool = nullptr;
};

TEST_F(ScreenShotTest, TimeStampsInBothStylesAndAnyOtherValue) {
    struct Case {
        LocalDateTime now;
        ScreenShot::TIME_STAMP style;
        const char* expected;
    };
    // Single digits show the zero padding: 2 January, 3:04:05 gives "0102030405". The value 7
    // names no style, yet the enum's fixed underlying type can hold it, and it falls to the form
    // with the year.
    const Case cases[] = {
        {{{2026, 3, 15}, 14, 25, 30}, ScreenShot::TIME_STAMP::MMDDHHMMSS, "0315142530"},
        {{{2026, 3, 15}, 14, 25, 30}, ScreenShot::TIME_STAMP::YYYYMMDDHHMMSS, "20260315142530"},
        {{{2027, 1, 2}, 3, 4, 5}, ScreenShot::TIME_STAMP::MMDDHHMMSS, "0102030405"},
        {{{2027, 1, 2}, 0, 0, 0}, static_cast<ScreenShot::TIME_STAMP>(7), "20270102000000"},
    };
    for (const Case& c : cases) {
        t.device.SetNow(c.now);
        EXPECT_EQ(ScreenShot::getTimeStamp(c.style), c.expected);
    }
}

TEST_F(ScreenShotTest, PressingPCapturesIntoTheLanguagesFolderWhichTheFirstCaptureCreates) {
    EXPECT_EQ(tool->_imageTitle, "img");
    EXPECT_EQ(tool->_screenShotFolder, "../SS");
    EXPECT_EQ(tool->newLanguage, LanguageType::English);
    LogCapture log;
    PressP();
    const std::string english = Folder("English");
    EXPECT_TRUE(log.Contains("CreateFolder: " + english));
    // The fixture's clock gives 03, 15, 14, 25 and 30, followed by the title "img" and the
    // extension.
    EXPECT_TRUE(log.Contains("Title: 0315142530img.png"));
    EXPECT_TRUE(log.Contains("Directory: " + english));
    // PressP has also run the release frame, so the press lies one behind the count: if the count
    // is now 3, the file says "frame 2".
    const int64_t pressFrame = t.world.FrameCount() - 1;
    EXPECT_EQ(ReadFileText(english + "0315142530img.png"), "frame " + std::to_string(pressFrame)) << "written on the frame of the press";

    // The same second: the later picture replaces the earlier one, and the folder is there.
    log.Clear();
    PressP();
    EXPECT_TRUE(log.Contains("The path exists"));
    EXPECT_FALSE(log.Contains("CreateFolder: " + english));
    EXPECT_EQ(ReadFileText(english + "0315142530img.png"), "frame " + std::to_string(t.world.FrameCount() - 1));

    tool->newLanguage = LanguageType::Japanese;
    // Setting the field alone changes no folder, as a capture asks LanguageManager for the current
    // language.
    tool->ChangeLanguage();
    EXPECT_EQ(LanguageManager::GetCurrentLanguage(), LanguageType::Japanese);
    tool->_timeStampStyle = ScreenShot::TIME_STAMP::YYYYMMDDHHMMSS;
    log.Clear();
    PressP();
    EXPECT_TRUE(log.Contains("CreateFolder: " + Folder("Japanese")));
    EXPECT_TRUE(std::filesystem::exists(Folder("Japanese") + "20260315142530img.png"));
}

TEST_F(ScreenShotTest, OnlyANewPressOfPCaptures) {
    LogCapture log;
    auto& keyboard = KeyboardInput::Current();
    // Another key held for two frames must capture nothing.
    keyboard.Press(KeyCode::O);
    t.Frames(2);
    keyboard.Press(KeyCode::P);
    t.Frames(1);
    keyboard.Press(KeyCode::P);  // the system's repeat while the key is held
    t.Frames(3);
    // Six frames have run, and only the one in which P first went down logs a title.
    EXPECT_EQ(log.Count("Title: 0315142530img.png"), 1);
}

}  // namespace
