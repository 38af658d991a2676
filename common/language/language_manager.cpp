/*
 * Carries a language change from the caller to the localisation package, the save store and then
 * the subscribers. Both overloads end in the one taking a name, which checks it before anything is
 * touched.
 */
#include "common/language/language_manager.h"

#include <stdexcept>

#include "platform/localisation/localisation.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts {

using Types::LanguageType;

Platform::Subject<LanguageType>& LanguageManager::OnLanguageChanged() {
    static Platform::Subject<LanguageType> languageSubject;
    return languageSubject;
}

// A value outside the enum throws in LanguageTypeName, before the overload below starts.
void LanguageManager::ChangeLanguage(LanguageType newLanguage) { ChangeLanguage(Types::LanguageTypeName(newLanguage)); }

void LanguageManager::ChangeLanguage(const std::string& newLanguage) {
    if (!Types::LanguageTypeFromName(newLanguage)) throw std::invalid_argument("'" + newLanguage + "' is not one of the six languages");
    Platform::Localisation::Current().SetCurrentLanguage(newLanguage);
    Platform::SaveStore::Current().Save(kSelectedLanguageKey, newLanguage);
    // Publishes what the package reports, not the argument. Subscribers run last, when the choice
    // is already saved.
    OnLanguageChanged().OnNext(GetCurrentLanguage());
}

LanguageType LanguageManager::GetCurrentLanguage() {
    const std::string& name = Platform::Localisation::Current().CurrentLanguage();
    if (auto language = Types::LanguageTypeFromName(name)) return *language;
    throw std::runtime_error("the localisation language '" + name + "' is not one of the six languages");
}

}  // namespace Quillon::Common::Scripts
