#include "platform/device/desktop_device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/headless_device.h"

extern char** environ;

namespace Quillon::Platform {

namespace {

constexpr const char* kAppFolderName = "quillon-escape";

#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

}  // namespace

std::string LocaleLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        // LANGUAGE is a priority list "pt_BR:pt:en"; its first entry is the user's choice.
        std::string_view text(value);
        text = text.substr(0, text.find(':'));
        if (auto code = NormaliseLanguageCode(text)) return *code;
    }
    return "en";
}

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / kAppFolderName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / kAppFolderName;
    return std::filesystem::current_path() / kAppFolderName;
}

DesktopDevice::DesktopDevice(DeviceOptions options, bool launchUrls)
    : options_(std::move(options)), dataFolder_(options_.dataFolder.value_or(DefaultDataFolder())), launchUrls_(launchUrls) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    if (ec) Log::Error("Data folder " + dataFolder_.string() + " cannot be created: " + ec.message());
}

std::string DesktopDevice::SystemLanguage() const { return options_.language.value_or(LocaleLanguage()); }

// The answer of a phone's reachability API: whether any interface other than loopback is up
// with an address. It does not prove that a server answers, only that trying makes sense.
NetworkReachability DesktopDevice::InternetReachability() const {
    if (options_.offline) return NetworkReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        const int family = i->ifa_addr->sa_family;
        reachable = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::string DesktopDevice::AppVersion() const { return options_.appVersion.value_or(BuildAppVersion()); }

LocalDateTime DesktopDevice::Now() const {
    LocalDateTime now = SystemLocalTime();
    if (options_.today) now.date = *options_.today;
    return now;
}

void DesktopDevice::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL: not a link: " + url);
        return;
    }
    Log::Info("OpenURL: " + url);
    if (!launchUrls_) return;
    // No shell: the link is one argument of the opener and cannot become a command.
    std::string program = kOpener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int rc = posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ); rc != 0) {
        Log::Error(std::string("OpenURL: ") + kOpener + " could not be started");
        return;
    }
    // The opener returns at once or runs on; reap it without holding up the frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace Quillon::Platform
