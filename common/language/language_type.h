// The six languages of the app. Their names are the names the localisation package uses for its
// languages, so the two convert by name; the values order the language buttons and pick the
// catalogue's title field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Common::Scripts::Types {

enum class LanguageType : int32_t { English = 0, Japanese = 1, Korean = 2, Portuguese = 3, Spanish = 4, Hindi = 5 };

inline constexpr int kLanguageTypeCount = 6;

// "Japanese" for Japanese; throws std::out_of_range for a value outside 0 to 5.
std::string LanguageTypeName(LanguageType language);
// The language of an exact, case-sensitive name; nothing for any other text.
std::optional<LanguageType> LanguageTypeFromName(std::string_view name);
// The language of a lower-case ISO 639-1 code ("ja"); nothing for any other code.
std::optional<LanguageType> LanguageTypeFromCode(std::string_view code);

}  // namespace Quillon::Common::Scripts::Types
