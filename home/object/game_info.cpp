/*
 * Turns the catalogue's JSON text into GameInfo and RoomStatus records and answers questions about
 * them. Parse has simdjson build a document, and CatalogueReader walks it once, matching keys
 * through Lookup and converting each value by the Store overload of its target member. A wrong
 * type or an unusable integer throws CatalogueError with the field's path. ReleaseDate is stored
 * as plain text; ParseReleaseDate reads it with a Cursor when UntilReleaseDays asks.
 */
#include "home/object/game_info.h"

#include <simdjson.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Quillon::Home::Scripts::Object {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Fills the records from simdjson's document: the catalogue of thousands of rooms is read on the
// main thread every time the home list is built, and simdjson parses it several times faster than
// a general JSON library.
class CatalogueReader {
public:
    explicit CatalogueReader(GameInfo& info) : info_(info) {}

    // Unknown keys are skipped and absent ones leave the member's initial value, so a catalogue
    // may have more or fewer fields than this reader knows.
    void Read(element root) {
        if (root.type() != element_type::OBJECT) WrongType("the catalogue", "an object", Name(root));
        simdjson::dom::object catalogue;
        if (root.get(catalogue)) return;  // an object, as checked
        for (const auto field : catalogue) {
            // Noted before any Store, since FieldWhere builds the error path from it.
            key_ = field.key;
            const element v = field.value;
            const Field f = Lookup(field.key);
            switch (f) {
                case Field::GameVersion: Store(info_.GameVersion, v); break;
                case Field::AndroidVersion: Store(info_.AndroidVersion, v); break;
                case Field::IOSVersion: Store(info_.IOSVersion, v); break;
                case Field::DoDisplayNotify: Store(info_.DoDisplayNotify, v); break;
                case Field::RoomStatuses: ReadRooms(v); break;
                default: break;
            }
        }
    }

private:
    // The fields by name; the key of each value is looked up once.
    enum class Field {
        Other, GameVersion, AndroidVersion, IOSVersion, DoDisplayNotify, RoomStatuses,  // catalogue
        Id, Version, SortId, Name_EN, Name_JP, Name_KO, Name_PO, Name_SP, Name_HI, IconName, Value, SaleValue,
        IsNew, IsPopular, Difficulty, ReleaseStatus, ReleaseDate  // room
    };
    // One table serves both levels. A room key at the top level, such as "Id", is found but falls
    // into Read's default and is ignored. A new field needs an enumerator, a table row and a case
    // in the matching switch.
    static Field Lookup(std::string_view k) {
        static constexpr std::pair<std::string_view, Field> kFields[] = {
            {"GameVersion", Field::GameVersion}, {"AndroidVersion", Field::AndroidVersion}, {"IOSVersion", Field::IOSVersion},
            {"DoDisplayNotify", Field::DoDisplayNotify}, {"RoomStatuses", Field::RoomStatuses}, {"Id", Field::Id},
            {"Version", Field::Version}, {"SortId", Field::SortId}, {"Name_EN", Field::Name_EN}, {"Name_JP", Field::Name_JP},
            {"Name_KO", Field::Name_KO}, {"Name_PO", Field::Name_PO}, {"Name_SP", Field::Name_SP}, {"Name_HI", Field::Name_HI},
            {"IconName", Field::IconName}, {"Value", Field::Value}, {"SaleValue", Field::SaleValue}, {"IsNew", Field::IsNew},
            {"IsPopular", Field::IsPopular}, {"Difficulty", Field::Difficulty}, {"ReleaseStatus", Field::ReleaseStatus},
            {"ReleaseDate", Field::ReleaseDate}};
        for (const auto& [name, field] : kFields)
            if (name.size() == k.size() && name == k) return field;
        return Field::Other;
    }

    static const char* Name(element v) {
        switch (v.type()) {
            case element_type::NULL_VALUE: return "null";
            case element_type::BOOL: return "boolean";
            case element_type::INT64:
            case element_type::UINT64:
            case element_type::DOUBLE: return "number";
            case element_type::STRING: return "string";
            case element_type::ARRAY: return "array";
            case element_type::OBJECT: return "object";
        }
        return "value";
    }
    // Expects a number: the default branch converts to double. 32 characters hold the shortest
    // text of any double.
    static std::string NumberText(element v) {
        switch (v.type()) {
            case element_type::INT64: return std::to_string(int64_t(v));
            case element_type::UINT64: return std::to_string(uint64_t(v));
            default: {
                char text[32];
                const auto end = std::to_chars(text, text + sizeof text, double(v)).ptr;
                return std::string(text, end);
            }
        }
    }

    [[noreturn]] static void WrongType(const std::string& where, const char* expected, const char* found) {
        throw CatalogueError(where + ": expected " + expected + ", found " + found);
    }
    // The room being read is already appended, so its index is size() - 1: a bad Value in the
    // third room is reported as RoomStatuses[2].Value.
    std::string FieldWhere() const {
        return room_ ? "RoomStatuses[" + std::to_string(info_.RoomStatuses.size() - 1) + "]." + std::string(key_) : std::string(key_);
    }

    void ReadRooms(element list) {
        if (list.is_null()) return;
        if (list.type() != element_type::ARRAY) WrongType("RoomStatuses", "an array", Name(list));
        simdjson::dom::array rooms;
        if (list.get(rooms)) return;  // an array, as checked
        // A key given twice keeps its last value, as for every other field.
        info_.RoomStatuses.clear();
        for (const element item : rooms) {
            // Here the item is not appended yet, so size() itself is its index.
            if (item.type() != element_type::OBJECT)
                WrongType("RoomStatuses[" + std::to_string(info_.RoomStatuses.size()) + "]", "an object", Name(item));
            RoomStatus& room = info_.RoomStatuses.emplace_back();
            room_ = true;
            simdjson::dom::object fields;
            if (item.get(fields)) continue;  // an object, as checked
            for (const auto field : fields) {
                key_ = field.key;
                const element v = field.value;
                switch (Lookup(field.key)) {
                    case Field::Id: Store(room.Id, v); break;
                    case Field::Version: Store(room.Version, v); break;
                    case Field::SortId: Store(room.SortId, v); break;
                    case Field::Name_EN: Store(room.Name_EN, v); break;
                    case Field::Name_JP: Store(room.Name_JP, v); break;
                    case Field::Name_KO: Store(room.Name_KO, v); break;
                    case Field::Name_PO: Store(room.Name_PO, v); break;
                    case Field::Name_SP: Store(room.Name_SP, v); break;
                    case Field::Name_HI: Store(room.Name_HI, v); break;
                    case Field::IconName: Store(room.IconName, v); break;
                    case Field::Value: Store(room.Value, v); break;
                    case Field::SaleValue: Store(room.SaleValue, v); break;
                    case Field::IsNew: Store(room.IsNew, v); break;
                    case Field::IsPopular: Store(room.IsPopular, v); break;
                    case Field::Difficulty: Store(room.Difficulty, v); break;
                    case Field::ReleaseStatus: Store(room.ReleaseStatus, v); break;
                    case Field::ReleaseDate: Store(room.ReleaseDate, v); break;
                    default: break;
                }
            }
            // Cleared so that an error in a later catalogue field is not reported as part of the
            // last room.
            room_ = false;
        }
    }

    // null keeps the initial value, like an absent key.
    void Store(std::string& out, element v) const {
        if (v.is_null()) return;
        if (v.type() != element_type::STRING) WrongType(FieldWhere(), "a string", Name(v));
        // Copies the characters, which the record needs because the view points into the parser's
        // memory.
        out = std::string_view(v);
    }
    void Store(bool& out, element v) const {
        if (v.is_null()) return;
        if (v.type() != element_type::BOOL) WrongType(FieldWhere(), "true or false", Name(v));
        out = bool(v);
    }
    void Store(int32_t& out, element v) const {
        if (v.is_null()) return;
        const element_type t = v.type();
        if (t != element_type::INT64 && t != element_type::UINT64 && t != element_type::DOUBLE) WrongType(FieldWhere(), "an integer", Name(v));
        // A whole number written as 3.0 is accepted, 3.5 and 2147483648 are not. A double holds
        // every 32-bit integer exactly, so going through it loses nothing within the range, and
        // the range test has to come before the cast, which is undefined for values outside it.
        const double x = t == element_type::INT64 ? double(int64_t(v)) : t == element_type::UINT64 ? double(uint64_t(v)) : double(v);
        if (std::floor(x) != x || x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
            throw CatalogueError(FieldWhere() + ": expected a 32-bit integer, found " + NumberText(v));
        out = static_cast<int32_t>(x);
    }
    // Integers are accepted as well as fractions; the result is rounded to float precision, so
    // 16777217 becomes 16777216.
    void Store(float& out, element v) const {
        if (v.is_null()) return;
        switch (v.type()) {
            case element_type::INT64: out = float(int64_t(v)); break;
            case element_type::UINT64: out = float(uint64_t(v)); break;
            case element_type::DOUBLE: out = float(double(v)); break;
            default: WrongType(FieldWhere(), "a number", Name(v));
        }
    }

    GameInfo& info_;
    // Points into simdjson's document, so it is valid only while the parser in Parse lives.
    std::string_view key_;
    bool room_ = false;
};
}  // namespace

namespace {

// ---- release dates

struct Cursor {
    // Number may have moved i when it fails, so callers give up on a failure rather than try
    // another reading.
    std::string_view s;
    size_t i = 0;

    bool Done() const { return i >= s.size(); }
    // '\0' stands for the end, so Take and the comparisons need no bounds check of their own.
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
        // A run longer than maxDigits fails instead of being split: Number(2) on "123" gives
        // nothing. The largest limit in use, 9 digits, still fits an int.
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
    // A day the month does not have comes back from the day count as another date, so the round
    // trip shows it up.
    if (Platform::LocalDate::FromDaysSinceEpoch(date.DaysSinceEpoch()) != date) return std::nullopt;  // 31 April, 29 Feb
    return date;
}

// Two layouts are read: year first with '-' or '/', and month/day/year with '/' only. "2024-3-5"
// and "3/5/2024" are both 5 March 2024; "13/5/2024" fails, as 13 is taken for the month.
std::optional<Platform::LocalDate> DatePart(Cursor& c) {
    size_t firstDigits = 0;
    const auto a = c.Number(4, &firstDigits);
    if (!a) return std::nullopt;
    const char sep = c.Peek();
    if (sep != '-' && sep != '/') return std::nullopt;
    c.Take(sep);
    const auto b = c.Number(2);
    // The second separator must repeat the first: "2024-03/05" is refused.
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
    // The hour can be judged only once the marker is known: "0:30" passes and "0:30 PM" does not,
    // while "13:00" passes and "13:00 PM" does not.
    if (twelveHour ? (*hour < 1 || *hour > 12) : *hour > 23) return false;
    if (c.Take('Z')) return c.Done();
    // "+09" and "+09:00" pass, "+0900" fails because Number(2) refuses a third digit. The offset
    // does not shift the date.
    if (c.Peek() == '+' || c.Peek() == '-') {
        ++c.i;
        const auto offsetHours = c.Number(2);
        if (!offsetHours) return false;
        if (c.Take(':') && !c.Number(2)) return false;
    }
    return c.Done();
}

}  // namespace

// Both parts must match up to the last character, so "2024-03-05 soon" gives nothing rather than
// the date alone.
std::optional<Platform::LocalDate> ParseReleaseDate(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    Cursor c{text};
    const auto date = DatePart(c);
    if (!date || !TimePart(c)) return std::nullopt;
    return date;
}

// There is no fallback to another language: a name the catalogue left out comes back as the member
// stands, and nullopt is left for a value outside the listed cases.
std::optional<std::string> RoomStatus::NameIn(Common::Scripts::Types::LanguageType language) const {
    using Common::Scripts::Types::LanguageType;
    switch (language) {
        case LanguageType::English: return Name_EN;
        case LanguageType::Japanese: return Name_JP;
        case LanguageType::Korean: return Name_KO;
        case LanguageType::Portuguese: return Name_PO;
        case LanguageType::Spanish: return Name_SP;
        case LanguageType::Hindi: return Name_HI;
    }
    return std::nullopt;
}

// Counts whole calendar days from the device's today: for a release on 10 March, 7 March gives 3,
// the day itself 0 and 12 March -2. The text is parsed on each call, and an empty one throws.
int32_t RoomStatus::UntilReleaseDays() const {
    const auto date = ParseReleaseDate(ReleaseDate);
    if (!date) throw CatalogueError("ReleaseDate \"" + ReleaseDate + "\" of room " + Id + " is not a date");
    const Platform::LocalDate today = Platform::DeviceServices::Current().Today();
    return static_cast<int32_t>(date->DaysSinceEpoch() - today.DaysSinceEpoch());
}

// Searches in catalogue order, so the first of two rooms with the same Id wins. The reference
// belongs to this GameInfo and must not outlive it.
const RoomStatus& GameInfo::GetRoomStatus(std::string_view roomId) const {
    for (const RoomStatus& r : RoomStatuses)
        if (r.Id == roomId) return r;
    throw CatalogueError("the catalogue has no room with Id \"" + std::string(roomId) + "\"");
}

// The parser owns the document that root and the reader's views point into, so it has to live
// until Read has finished; the returned records hold their own copies.
GameInfo GameInfo::Parse(std::string_view json) {
    simdjson::dom::parser parser;
    element root;
    if (const auto error = parser.parse(json.data(), json.size()).get(root))
        throw CatalogueError(std::string("not valid JSON: ") + simdjson::error_message(error));
    GameInfo info;
    CatalogueReader(info).Read(root);
    return info;
}

}  // namespace Quillon::Home::Scripts::Object
