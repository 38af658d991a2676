// The authored names of LanguageType ("Japanese"), for the fields that hold a language.
#pragma once

#include "common/language/language_type.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
template <>
struct EnumNames<Common::Scripts::Types::LanguageType> {
    using E = Common::Scripts::Types::LanguageType;
    static constexpr std::pair<E, const char*> values[] = {{E::English, "English"},       {E::Japanese, "Japanese"},
                                                           {E::Korean, "Korean"},         {E::Portuguese, "Portuguese"},
                                                           {E::Spanish, "Spanish"},       {E::Hindi, "Hindi"}};
};
}  // namespace Quillon::Platform
