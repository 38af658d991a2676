// The device of the desktop build: the system locale, a reachability check over the machine's
// network interfaces, the data folder under the user's data directory, the system clock and the
// system's link opener, each overridable by the command-line options.
#pragma once

#include "platform/device/device_services.h"

namespace Quillon::Platform {

// Overrides of the device's real values (command line: --lang, --offline, --data-dir,
// --app-version, --today).
struct DeviceOptions {
    std::optional<std::string> language;  // a language code
    bool offline = false;
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::string> appVersion;
    std::optional<LocalDate> today;  // the time of day stays the real one
};

class DesktopDevice : public DeviceServices {
public:
    // With launchUrls false (headless runs) links are logged but not opened.
    explicit DesktopDevice(DeviceOptions options, bool launchUrls = true);

    std::string SystemLanguage() const override;
    NetworkReachability InternetReachability() const override;
    std::string AppVersion() const override;
    LocalDateTime Now() const override;
    std::filesystem::path DataFolder() const override { return dataFolder_; }
    void OpenURL(const std::string& url) override;

private:
    DeviceOptions options_;
    std::filesystem::path dataFolder_;
    bool launchUrls_;
};

// The language of the user's locale environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), "en"
// when none names one.
std::string LocaleLanguage();
// $XDG_DATA_HOME/quillon-escape, else ~/.local/share/quillon-escape.
std::filesystem::path DefaultDataFolder();

}  // namespace Quillon::Platform
