#include "home/object/game_info.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>

namespace Quillon::Home::Scripts::Object {

namespace {

using Json = nlohmann::json;

// Fills the records straight from the parser's events, without building a document first: a
// catalogue of thousands of rooms is read on the main thread every time the home list is built.
class CatalogueReader final : public nlohmann::json_sax<Json> {
public:
    explicit CatalogueReader(GameInfo& info) : info_(info) {}

    bool null() override { return Scalar(Value{Kind::Null}); }
    bool boolean(bool v) override { return Scalar(Value{Kind::Boolean, v}); }
    bool number_integer(number_integer_t v) override { return Scalar(Value{Kind::Integer, false, v}); }
    bool number_unsigned(number_unsigned_t v) override {
        Value value{Kind::Unsigned};
        value.u = v;
        return Scalar(value);
    }
    bool number_float(number_float_t v, const string_t& text) override {
        Value value{Kind::Float};
        value.d = v;
        value.text = &text;
        return Scalar(value);
    }
    bool string(string_t& v) override {
        Value value{Kind::String};
        value.str = &v;
        return Scalar(value);
    }
    bool binary(binary_t&) override { return Scalar(Value{Kind::Object}); }

    bool start_object(std::size_t) override {
        switch (Top()) {
            case Ctx::Start: stack_.push_back(Ctx::Catalogue); break;
            case Ctx::List:
                info_.RoomStatuses.emplace_back();
                stack_.push_back(Ctx::Room);
                break;
            case Ctx::Skip: stack_.push_back(Ctx::Skip); break;
            case Ctx::Catalogue:
            case Ctx::Room: Nested("object"); break;
        }
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        switch (Top()) {
            case Ctx::Start: WrongType("the catalogue", "an object", "array");
            case Ctx::Catalogue:
                if (Current() == Field::RoomStatuses) {
                    stack_.push_back(Ctx::List);
                    return true;
                }
                Nested("array");
                break;
            case Ctx::Room: Nested("array"); break;
            case Ctx::List: WrongType(ItemWhere(), "an object", "array");
            case Ctx::Skip: stack_.push_back(Ctx::Skip); break;
        }
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool key(string_t& k) override {
        field_ = Lookup(k);
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        throw CatalogueError(std::string("not valid JSON: ") + e.what());
    }

private:
    enum class Ctx { Start, Catalogue, List, Room, Skip };
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Object };
    struct Value {
        Kind kind;
        bool b = false;
        int64_t i = 0;
        uint64_t u = 0;
        double d = 0;
        const std::string* text = nullptr;
        std::string* str = nullptr;
    };

    Ctx Top() const { return stack_.empty() ? Ctx::Start : stack_.back(); }

    static const char* Name(const Value& v) {
        switch (v.kind) {
            case Kind::Null: return "null";
            case Kind::Boolean: return "boolean";
            case Kind::Integer:
            case Kind::Unsigned:
            case Kind::Float: return "number";
            case Kind::String: return "string";
            case Kind::Object: return "binary";
        }
        return "value";
    }
    static std::string NumberText(const Value& v) {
        switch (v.kind) {
            case Kind::Integer: return std::to_string(v.i);
            case Kind::Unsigned: return std::to_string(v.u);
            default: return *v.text;
        }
    }

    [[noreturn]] static void WrongType(const std::string& where, const char* expected, const char* found) {
        throw CatalogueError(where + ": expected " + expected + ", found " + found);
    }
    std::string ItemWhere() const { return "RoomStatuses[" + std::to_string(info_.RoomStatuses.size()) + "]"; }
    std::string FieldWhere() const {
        return Top() == Ctx::Room ? "RoomStatuses[" + std::to_string(info_.RoomStatuses.size() - 1) + "]." + key_ : key_;
    }

    // The fields by name; the key of each value is looked up once, when the parser reports it.
    enum class Field {
        Other, GameVersion, AndroidVersion, IOSVersion, DoDisplayNotify, RoomStatuses,  // catalogue
        Id, Version, SortId, Name_EN, Name_JP, Name_KO, Name_PO, Name_SP, Name_HI, IconName, Value, SaleValue,
        IsNew, IsPopular, Difficulty, ReleaseStatus, ReleaseDate  // room
    };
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
    // The field the current key names at the current level, Other for keys the records lack.
    Field Current() const {
        const bool catalogueKey = field_ >= Field::GameVersion && field_ <= Field::RoomStatuses;
        if (Top() == Ctx::Catalogue) return catalogueKey ? field_ : Field::Other;
        return catalogueKey ? Field::Other : field_;
    }
    static const char* Expected(Field f) {
        switch (f) {
            case Field::RoomStatuses: return "an array";
            case Field::DoDisplayNotify:
            case Field::IsNew:
            case Field::IsPopular: return "true or false";
            case Field::SortId:
            case Field::Value:
            case Field::SaleValue: return "an integer";
            case Field::Difficulty: return "a number";
            default: return "a string";
        }
    }

    // An object or array as the value of a key: wrong for the fields we read, skipped otherwise.
    void Nested(const char* found) {
        if (const Field f = Current(); f != Field::Other) WrongType(FieldWhere(), Expected(f), found);
        stack_.push_back(Ctx::Skip);
    }

    void Store(std::string& out, const Value& v) const {
        if (v.kind != Kind::String) WrongType(FieldWhere(), "a string", Name(v));
        out = std::move(*v.str);
    }
    void Store(bool& out, const Value& v) const {
        if (v.kind != Kind::Boolean) WrongType(FieldWhere(), "true or false", Name(v));
        out = v.b;
    }
    void Store(int32_t& out, const Value& v) const {
        if (v.kind != Kind::Integer && v.kind != Kind::Unsigned && v.kind != Kind::Float) WrongType(FieldWhere(), "an integer", Name(v));
        const double x = v.kind == Kind::Integer ? double(v.i) : v.kind == Kind::Unsigned ? double(v.u) : v.d;
        if (std::floor(x) != x || x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
            throw CatalogueError(FieldWhere() + ": expected a 32-bit integer, found " + NumberText(v));
        out = static_cast<int32_t>(x);
    }
    void Store(float& out, const Value& v) const {
        if (v.kind == Kind::Integer) out = float(v.i);
        else if (v.kind == Kind::Unsigned) out = float(v.u);
        else if (v.kind == Kind::Float) out = float(v.d);
        else WrongType(FieldWhere(), "a number", Name(v));
    }

    bool Scalar(const Value& v) {
        switch (Top()) {
            case Ctx::Start: WrongType("the catalogue", "an object", Name(v));
            case Ctx::List: WrongType(ItemWhere(), "an object", Name(v));
            case Ctx::Skip: return true;
            case Ctx::Catalogue:
            case Ctx::Room: break;
        }
        if (v.kind == Kind::Null) return true;  // null keeps the initial value, like an absent key
        switch (Current()) {
            case Field::Other: break;
            case Field::GameVersion: Store(info_.GameVersion, v); break;
            case Field::AndroidVersion: Store(info_.AndroidVersion, v); break;
            case Field::IOSVersion: Store(info_.IOSVersion, v); break;
            case Field::DoDisplayNotify: Store(info_.DoDisplayNotify, v); break;
            case Field::RoomStatuses: WrongType("RoomStatuses", "an array", Name(v));
            case Field::Id: Store(Room().Id, v); break;
            case Field::Version: Store(Room().Version, v); break;
            case Field::SortId: Store(Room().SortId, v); break;
            case Field::Name_EN: Store(Room().Name_EN, v); break;
            case Field::Name_JP: Store(Room().Name_JP, v); break;
            case Field::Name_KO: Store(Room().Name_KO, v); break;
            case Field::Name_PO: Store(Room().Name_PO, v); break;
            case Field::Name_SP: Store(Room().Name_SP, v); break;
            case Field::Name_HI: Store(Room().Name_HI, v); break;
            case Field::IconName: Store(Room().IconName, v); break;
            case Field::Value: Store(Room().Value, v); break;
            case Field::SaleValue: Store(Room().SaleValue, v); break;
            case Field::IsNew: Store(Room().IsNew, v); break;
            case Field::IsPopular: Store(Room().IsPopular, v); break;
            case Field::Difficulty: Store(Room().Difficulty, v); break;
            case Field::ReleaseStatus: Store(Room().ReleaseStatus, v); break;
            case Field::ReleaseDate: Store(Room().ReleaseDate, v); break;
        }
        return true;
    }
    RoomStatus& Room() const { return info_.RoomStatuses.back(); }

    GameInfo& info_;
    std::vector<Ctx> stack_;
    std::string key_;
    Field field_ = Field::Other;
};
}  // namespace

namespace {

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
    GameInfo info;
    CatalogueReader reader(info);
    Json::sax_parse(json.begin(), json.end(), &reader);
    return info;
}

}  // namespace Quillon::Home::Scripts::Object
