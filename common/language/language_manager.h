// The one way the game changes its language: the localisation package switches, the choice is
// saved under "SelectedLanguage", and the language the package now uses is announced on
// OnLanguageChanged (synchronously, before ChangeLanguage returns). Static for the whole run.
#pragma once

#include <string>

#include "common/language/language_type.h"
#include "platform/core/stream.h"

namespace Quillon::Common::Scripts {

class LanguageManager {
public:
    static constexpr const char* kSelectedLanguageKey = "SelectedLanguage";

    // The stream LanguageSubject, created on first use; it keeps no memory of past values.
    static Platform::Subject<Types::LanguageType>& OnLanguageChanged();

    // Switch, save, publish; every call does all three, also when the language stays the same.
    // Throws std::out_of_range for a value outside the six languages.
    static void ChangeLanguage(Types::LanguageType newLanguage);
    // The same by name. Throws std::invalid_argument, changing nothing, for a name that is not
    // one of the six: a name saved now would be the language of every later start.
    static void ChangeLanguage(const std::string& newLanguage);

    // The package's current language; throws std::runtime_error when its name is not one of the
    // six (exact, case-sensitive).
    static Types::LanguageType GetCurrentLanguage();
};

}  // namespace Quillon::Common::Scripts
