/*
 * Turns a new press of P into a request for a picture of the current frame. OnUpdate watches the
 * key, and Capture works out the folder and file name from the current language, the device's
 * clock and the tool's fields, then leaves the writing to ScreenCapture, which does it after the
 * frame is drawn.
 */
#include "tools/screenshot/screen_shot.h"

#include <cstdio>
#include <filesystem>

#include "common/language/language_manager.h"
#include "common/language/language_type_codec.h"
#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "platform/core/screen_capture.h"
#include "platform/device/device_services.h"
#include "platform/input/keyboard_input.h"

namespace Quillon::Platform {
// Stands ahead of the registration below, because a template specialisation must be declared
// before the first use that needs it.
template <>
struct EnumNames<Common::Scripts::Tool::ScreenShot::TIME_STAMP> {
    using E = Common::Scripts::Tool::ScreenShot::TIME_STAMP;
    static constexpr std::pair<E, const char*> values[] = {{E::MMDDHHMMSS, "MMDDHHMMSS"}, {E::YYYYMMDDHHMMSS, "YYYYMMDDHHMMSS"}};
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::Tool {

void ScreenShot::ChangeLanguage() { LanguageManager::ChangeLanguage(newLanguage); }

std::string ScreenShot::getTimeStamp(TIME_STAMP type) {
    const Platform::LocalDateTime now = Platform::DeviceServices::Current().Now();
    // The longer style needs 14 digits and a terminator, so 32 leaves room.
    char text[32];
    if (type == TIME_STAMP::MMDDHHMMSS)
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", now.date.month, now.date.day, now.hour, now.minute, now.second);
    else
        std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", now.date.year, now.date.month, now.date.day, now.hour, now.minute,
                      now.second);
    return text;
}

void ScreenShot::imagePathCheck(const std::string& path) {
    if (std::filesystem::is_directory(path)) {
        Platform::Log::Info("The path exists");
        return;
    }
    std::filesystem::create_directories(path);
    Platform::Log::Info("CreateFolder: " + path);
}

void ScreenShot::OnUpdate() {
    const Platform::KeyboardInput* keyboard = Platform::KeyboardInput::CurrentIfAny();
    // GetKeyDown holds only for the frame of a new press, so holding P gives one picture.
    if (keyboard && keyboard->GetKeyDown(Platform::KeyCode::P)) Capture();
}

void ScreenShot::Capture() {
    const std::string language = Types::LanguageTypeName(LanguageManager::GetCurrentLanguage());
    // With the defaults this gives "<data folder>/../SS/English/", a neighbour of the data folder.
    const std::string path = Platform::DeviceServices::Current().DataFolder().string() + "/" + _screenShotFolder + "/" + language + "/";
    // The folder has to exist before the picture is written into it later in the frame.
    imagePathCheck(path);
    // The stamp counts whole seconds, so two captures within one second share a name.
    const std::string fileName = getTimeStamp(_timeStampStyle) + _imageTitle + ".png";
    // Only a request: the lines logged below tell where the picture will go, not that it was
    // saved.
    Platform::ScreenCapture::Current().CaptureAfterDraw(path + fileName);
    Platform::Log::Info("Title: " + fileName);
    Platform::Log::Info("Directory: " + path);
}

void RegisterScreenShotComponents() {
    // Fields that an object's data leaves out keep the defaults given in the class.
    Platform::ComponentBuilder<ScreenShot>("ScreenShot", ScreenShot::kFullTypeName)
        .Field("_timeStampStyle", &ScreenShot::_timeStampStyle)
        .Field("_imageTitle", &ScreenShot::_imageTitle)
        .Field("_screenShotFolder", &ScreenShot::_screenShotFolder)
        .Field("newLanguage", &ScreenShot::newLanguage)
        .Register();
}

}  // namespace Quillon::Common::Scripts::Tool
