/*
 * Holds the calendar arithmetic, the language-code reader and the link check that the device
 * implementations share. Dates convert to a day count and back, and text from outside is turned
 * into a value or refused by returning nothing or false, without throwing for malformed input. The
 * functions keep no state, so they can be called in any order.
 */
#include "platform/device/device_services.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace Quillon::Platform {

namespace {


bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must already be 1..12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// from_chars would accept a leading minus, so the digits are checked first; a number too large for
// int still fails through its error code.
bool ParseNumber(std::string_view text, int& out) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc();
}

}  // namespace

std::optional<LocalDate> LocalDate::Parse(std::string_view text) {
    // The fixed length and dash positions make the substr calls below stay in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    LocalDate d;
    if (!ParseNumber(text.substr(0, 4), d.year) || !ParseNumber(text.substr(5, 2), d.month) ||
        !ParseNumber(text.substr(8, 2), d.day))
        return std::nullopt;
    // The month is tested before the day because DaysInMonth relies on a valid month.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

std::string LocalDate::ToString() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

// The usual civil-calendar conversion over 400-year eras, exact for every proleptic Gregorian date.
int64_t LocalDate::DaysSinceEpoch() const {
    // Years are counted from March, which puts the leap day last. 2000-02-29 gives y 1999, era 4,
    // yoe 399, mp 11, doy 365 and doe 146096, so the result is 11016.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    // Integer division rounds towards zero, so negative years are shifted to round down: -1 gives
    // era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalDate LocalDate::FromDaysSinceEpoch(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 becomes
    // 145999, which gives year 399 and not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

std::string BuildAppVersion() { return ESCAPE_APP_VERSION; }

std::optional<std::string> NormaliseLanguageCode(std::string_view locale) {
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "en";
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // The character that ended the letters must be a locale separator or the end, so "en_US" gives
    // "en" while "en1" is refused.
    const char next = code.size() < locale.size() ? locale[code.size()] : '\0';
    if (code.size() < 2 || code.size() > 3) return std::nullopt;
    if (next != '\0' && next != '_' && next != '-' && next != '.' && next != '@') return std::nullopt;
    return code;
}

bool IsOpenableUrl(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // A scheme with nothing after the colon, such as "https:", is not a link.
    return colon + 1 < url.size();
}

DeviceServices::~DeviceServices() = default;

}  // namespace Quillon::Platform
