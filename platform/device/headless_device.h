// The device of headless runs and tests: every value is a setting, and opened links are recorded
// (and logged) instead of being handed to a browser.
#pragma once

#include <mutex>
#include <vector>

#include "platform/device/device_services.h"

namespace Quillon::Platform {

class HeadlessDevice : public DeviceServices {
public:
    explicit HeadlessDevice(std::filesystem::path dataFolder);

    std::string SystemLanguage() const override { return language_; }
    NetworkReachability InternetReachability() const override { return reachability_; }
    std::string AppVersion() const override { return appVersion_; }
    // The set time, or the real local time while none is set.
    LocalDateTime Now() const override;
    std::filesystem::path DataFolder() const override { return dataFolder_; }
    void OpenURL(const std::string& url) override;

    void SetSystemLanguage(std::string code) { language_ = std::move(code); }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    void SetAppVersion(std::string version) { appVersion_ = std::move(version); }
    void SetNow(const LocalDateTime& now) { now_ = now; }
    void SetToday(const LocalDate& today) { now_ = LocalDateTime{today, 12, 0, 0}; }
    void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }

    std::vector<std::string> OpenedUrls() const;

private:
    std::filesystem::path dataFolder_;
    std::string language_ = "en";
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string appVersion_ = BuildAppVersion();
    std::optional<LocalDateTime> now_;
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

// The real local date and time of the system clock.
LocalDateTime SystemLocalTime();

}  // namespace Quillon::Platform
