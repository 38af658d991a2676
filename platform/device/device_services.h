// What the game asks of the device it runs on: the system language, network reachability, the
// app's version, the local date and time, the app's private data folder, opening a URL, the
// screen and its safe area, and the multi-touch switch. The desktop build answers with real
// values (each one can be overridden from the command line); the headless implementation has
// every value settable. Game code reaches the device of the run through DeviceServices::Current().
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/run_service.h"

namespace Quillon::Platform {

// A calendar date in the device's local time zone.
struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    friend auto operator<=>(const LocalDate&, const LocalDate&) = default;

    // Strict "YYYY-MM-DD" with a day that exists in its month; nothing for anything else.
    static std::optional<LocalDate> Parse(std::string_view text);
    std::string ToString() const;
    // Days since 1970-01-01 (negative before), so that differences are whole calendar days.
    int64_t DaysSinceEpoch() const;
    static LocalDate FromDaysSinceEpoch(int64_t days);
};

struct LocalDateTime {
    LocalDate date;
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;

    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The screen in pixels and the part of it not covered by notches or system bars.
struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The app's version when nothing overrides it; set by the build.
std::string BuildAppVersion();

// "ja_JP.UTF-8", "pt-BR", "JA" → "ja"; nothing when the text does not start with a language code.
// "C" and "POSIX" (no locale) read as English.
std::optional<std::string> NormaliseLanguageCode(std::string_view locale);

class DeviceServices : public RunService<DeviceServices> {
public:
    static constexpr const char* kNoCurrent = "no device services are set up";
    DeviceServices() = default;
    virtual ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // Current() is the device of the run (installed by the run that owns it,
    // platform/host/run_builder.h); it throws std::logic_error while there is none.

    // The system language as a lower-case ISO 639-1 code ("ja", "en", "pt").
    virtual std::string SystemLanguage() const = 0;
    virtual NetworkReachability InternetReachability() const = 0;
    bool IsNetworkReachable() const { return InternetReachability() != NetworkReachability::NotReachable; }
    // The installed app's version string ("1.0.2").
    virtual std::string AppVersion() const = 0;
    virtual LocalDateTime Now() const = 0;
    LocalDate Today() const { return Now().date; }
    // The app's private, persistent data folder (the save store, downloaded files).
    virtual std::filesystem::path DataFolder() const = 0;
    // Hands the link to the system (browser or the service's app).
    virtual void OpenURL(const std::string& url) = 0;

    // The window (or the test) tells the device its screen; the safe area defaults to all of it.
    const ScreenInfo& Screen() const { return screen_; }
    void SetScreen(const ScreenInfo& screen) { screen_ = screen; }
    void SetScreenSize(int width, int height) { screen_ = {width, height, {0, 0, float(width), float(height)}}; }

    // Off: the pointer input delivers one touch at a time.
    bool MultiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

private:
    ScreenInfo screen_;
    bool multiTouchEnabled_ = true;
};

// Whether a link has the form "scheme:..." with no control characters; anything else is never
// handed to the system.
bool IsOpenableUrl(std::string_view url);

}  // namespace Quillon::Platform
