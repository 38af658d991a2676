/*
 * Converts languages to and from their names and codes through one table, whose row index is the
 * enum value.
 */
#include "common/language/language_type.h"

#include <array>
#include <stdexcept>

namespace Quillon::Common::Scripts::Types {

namespace {
struct Names {
    const char* name;
    const char* code;
};
// Rows must follow the enum's order. A new language needs its row and a higher kLanguageTypeCount
// together; a missing row would leave null pointers for the lookups to compare.
constexpr std::array<Names, kLanguageTypeCount> kNames{
    {{"English", "en"}, {"Japanese", "ja"}, {"Korean", "ko"}, {"Portuguese", "pt"}, {"Spanish", "es"}, {"Hindi", "hi"}}};
}  // namespace

std::string LanguageTypeName(LanguageType language) {
    const auto value = static_cast<int32_t>(language);
    // Checked before indexing, as a cast value such as 6 would read past the table.
    if (value < 0 || value >= kLanguageTypeCount) throw std::out_of_range("LanguageType " + std::to_string(value) + " is not one of the six languages");
    return kNames[static_cast<size_t>(value)].name;
}

std::optional<LanguageType> LanguageTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i].name) return static_cast<LanguageType>(i);
    return std::nullopt;
}

std::optional<LanguageType> LanguageTypeFromCode(std::string_view code) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (code == kNames[i].code) return static_cast<LanguageType>(i);
    return std::nullopt;
}

}  // namespace Quillon::Common::Scripts::Types
