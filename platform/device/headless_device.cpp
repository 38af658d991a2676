/*
 * Answers the device's questions from stored settings, with the system clock standing in until a
 * time is set, and records each link that passes IsOpenableUrl.
 */
#include "platform/device/headless_device.h"

#include <ctime>

#include "platform/core/log.h"

namespace Quillon::Platform {

LocalDateTime SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

HeadlessDevice::HeadlessDevice(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

LocalDateTime HeadlessDevice::Now() const { return now_ ? *now_ : SystemLocalTime(); }

void HeadlessDevice::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL: not a link: " + url);
        return;
    }
    Log::Info("OpenURL: " + url);
    // The mutex guards only the list of links; OpenedUrls copies it under the same lock.
    std::lock_guard lock(mutex_);
    opened_.push_back(url);
}

std::vector<std::string> HeadlessDevice::OpenedUrls() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

}  // namespace Quillon::Platform
