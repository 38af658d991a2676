// The development screenshot tool: on a machine with a keyboard, the P key saves a picture of the
// frame into a folder per UI language beside the data folder, under a time-stamped name, so that
// the same screens can be collected in every language (ChangeLanguage switches it). On a phone
// without a keyboard it does nothing. One tool lives for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "common/language/language_type.h"
#include "common/tool/singleton_component.h"

namespace Quillon::Common::Scripts::Tool {

class ScreenShot : public SingletonComponent<ScreenShot> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.Tool.ScreenShot";

    enum class TIME_STAMP : int32_t { MMDDHHMMSS = 0, YYYYMMDDHHMMSS = 1 };

    ScreenShot() = default;

    TIME_STAMP _timeStampStyle = TIME_STAMP::MMDDHHMMSS;
    std::string _imageTitle = "img";
    std::string _screenShotFolder = "../SS";  // relative to the data folder
    Types::LanguageType newLanguage = Types::LanguageType::English;

    // Switches the UI language to newLanguage (an authoring-tool operation).
    void ChangeLanguage();

    // The device's local date and time: "MMddHHmmss" for MMDDHHMMSS, "yyyyMMddHHmmss" for
    // YYYYMMDDHHMMSS and any other value.
    static std::string getTimeStamp(TIME_STAMP type);
    // Creates the folder `path` (and its missing parents) unless it exists, and logs which.
    static void imagePathCheck(const std::string& path);

protected:
    void OnCreated() override { CreateDontDestroyOnLoad(); }
    void OnUpdate() override;

private:
    void Capture();
};

// Adds ScreenShot to the component registry.
void RegisterScreenShotComponents();

}  // namespace Quillon::Common::Scripts::Tool
