#include "home/object/game_info.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>

namespace Quillon::Home::Scripts::Object {

namespace {

using Json = nlohmann::json;

std::string TypeName(const Json& j) { return j.type_name(); }

[[noreturn]] void WrongType(const std::string& where, const char* expected, const Json& j) {
    throw CatalogueError(where + ": expected " + expected + ", found " + TypeName(j));
}

// Absent and null keys keep the initial value.
const Json* Find(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void Read(const Json& object, const char* key, std::string& out, const std::string& where) {
    if (const Json* j = Find(object, key)) {
        if (!j->is_string()) WrongType(where + key, "a string", *j);
        out = j->get<std::string>();
    }
}

void Read(const Json& object, const char* key, bool& out, const std::string& where) {
    if (const Json* j = Find(object, key)) {
        if (!j->is_boolean()) WrongType(where + key, "true or false", *j);
        out = j->get<bool>();
    }
}

void Read(const Json& object, const char* key, int32_t& out, const std::string& where) {
    if (const Json* j = Find(object, key)) {
        if (!j->is_number()) WrongType(where + key, "an integer", *j);
        const double v = j->get<double>();
        if (std::floor(v) != v || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw CatalogueError(where + key + ": expected a 32-bit integer, found " + j->dump());
        out = static_cast<int32_t>(v);
    }
}

void Read(const Json& object, const char* key, float& out, const std::string& where) {
    if (const Json* j = Find(object, key)) {
        if (!j->is_number()) WrongType(where + key, "a number", *j);
        out = j->get<float>();
    }
}

RoomStatus ReadRoom(const Json& j, const std::string& where) {
    if (!j.is_object()) WrongType(where, "an object", j);
    const std::string prefix = where + ".";
    RoomStatus r;
    Read(j, "Id", r.Id, prefix);
    Read(j, "Version", r.Version, prefix);
    Read(j, "SortId", r.SortId, prefix);
    Read(j, "Name_EN", r.Name_EN, prefix);
    Read(j, "Name_JP", r.Name_JP, prefix);
    Read(j, "Name_KO", r.Name_KO, prefix);
    Read(j, "Name_PO", r.Name_PO, prefix);
    Read(j, "Name_SP", r.Name_SP, prefix);
    Read(j, "Name_HI", r.Name_HI, prefix);
    Read(j, "IconName", r.IconName, prefix);
    Read(j, "Value", r.Value, prefix);
    Read(j, "SaleValue", r.SaleValue, prefix);
    Read(j, "IsNew", r.IsNew, prefix);
    Read(j, "IsPopular", r.IsPopular, prefix);
    Read(j, "Difficulty", r.Difficulty, prefix);
    Read(j, "ReleaseStatus", r.ReleaseStatus, prefix);
    Read(j, "ReleaseDate", r.ReleaseDate, prefix);
    return r;
}

// ---- release dates

struct Cursor {
    std::string_view s;
    size_t i = 0;

    bool Done() const { return i >= s.size(); }
    char Peek() const { return Done() ? '\0' : s[i]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // 1..maxDigits decimal digits.
    std::optional<int> Number(size_t maxDigits, size_t* digits = nullptr) {
        const size_t start = i;
        int v = 0;
        while (!Done() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < maxDigits) v = v * 10 + (s[i++] - '0');
        if (i == start || (!Done() && std::isdigit(static_cast<unsigned char>(s[i])))) return std::nullopt;
        if (digits) *digits = i - start;
        return v;
    }
    void SkipSpaces() {
        while (Peek() == ' ') ++i;
    }
};

std::optional<Platform::LocalDate> ValidDate(int year, int month, int day) {
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const Platform::LocalDate date{year, month, day};
    if (Platform::LocalDate::FromDaysSinceEpoch(date.DaysSinceEpoch()) != date) return std::nullopt;  // 31 April, 29 Feb
    return date;
}

std::optional<Platform::LocalDate> DatePart(Cursor& c) {
    size_t firstDigits = 0;
    const auto a = c.Number(4, &firstDigits);
    if (!a) return std::nullopt;
    const char sep = c.Peek();
    if (sep != '-' && sep != '/') return std::nullopt;
    c.Take(sep);
    const auto b = c.Number(2);
    if (!b || !c.Take(sep)) return std::nullopt;
    if (firstDigits == 4) {
        const auto d = c.Number(2);
        return d ? ValidDate(*a, *b, *d) : std::nullopt;
    }
    size_t yearDigits = 0;
    const auto y = c.Number(4, &yearDigits);
    if (sep != '/' || firstDigits > 2 || !y || yearDigits != 4) return std::nullopt;
    return ValidDate(*y, *a, *b);
}

// " 10:00", "T10:00:00.5Z", " 9:30 PM", "T10:00+09:00": checked, then ignored.
bool TimePart(Cursor& c) {
    if (c.Done()) return true;
    if (!c.Take('T')) {
        if (c.Peek() != ' ') return false;
        c.SkipSpaces();
    }
    const auto hour = c.Number(2);
    if (!hour || !c.Take(':')) return false;
    const auto minute = c.Number(2);
    if (!minute || *minute > 59) return false;
    if (c.Take(':')) {
        const auto second = c.Number(2);
        if (!second || *second > 59) return false;
        if (c.Take('.') && !c.Number(9)) return false;
    }
    c.SkipSpaces();
    bool twelveHour = false;
    for (const char* marker : {"AM", "PM", "am", "pm"})
        if (c.s.substr(c.i, 2) == marker) {
            c.i += 2;
            twelveHour = true;
            break;
        }
    if (twelveHour ? (*hour < 1 || *hour > 12) : *hour > 23) return false;
    if (c.Take('Z')) return c.Done();
    if (c.Peek() == '+' || c.Peek() == '-') {
        ++c.i;
        const auto offsetHours = c.Number(2);
        if (!offsetHours) return false;
        if (c.Take(':') && !c.Number(2)) return false;
    }
    return c.Done();
}

}  // namespace

std::optional<Platform::LocalDate> ParseReleaseDate(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    Cursor c{text};
    const auto date = DatePart(c);
    if (!date || !TimePart(c)) return std::nullopt;
    return date;
}

int32_t RoomStatus::UntilReleaseDays() const {
    const auto date = ParseReleaseDate(ReleaseDate);
    if (!date) throw CatalogueError("ReleaseDate \"" + ReleaseDate + "\" of room " + Id + " is not a date");
    const Platform::LocalDate today = Platform::DeviceServices::Current().Today();
    return static_cast<int32_t>(date->DaysSinceEpoch() - today.DaysSinceEpoch());
}

const RoomStatus& GameInfo::GetRoomStatus(std::string_view roomId) const {
    for (const RoomStatus& r : RoomStatuses)
        if (r.Id == roomId) return r;
    throw CatalogueError("the catalogue has no room with Id \"" + std::string(roomId) + "\"");
}

GameInfo GameInfo::Parse(std::string_view json) {
    Json doc;
    try {
        doc = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        throw CatalogueError(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) WrongType("the catalogue", "an object", doc);
    GameInfo info;
    Read(doc, "GameVersion", info.GameVersion, "");
    Read(doc, "AndroidVersion", info.AndroidVersion, "");
    Read(doc, "IOSVersion", info.IOSVersion, "");
    Read(doc, "DoDisplayNotify", info.DoDisplayNotify, "");
    if (const Json* rooms = Find(doc, "RoomStatuses")) {
        if (!rooms->is_array()) WrongType("RoomStatuses", "an array", *rooms);
        info.RoomStatuses.reserve(rooms->size());
        for (size_t i = 0; i < rooms->size(); ++i) info.RoomStatuses.push_back(ReadRoom((*rooms)[i], "RoomStatuses[" + std::to_string(i) + "]"));
    }
    return info;
}

}  // namespace Quillon::Home::Scripts::Object
