// Registration of button types: every button derived from ButtonBase is authored with the press
// sound and the press animation, so its registration starts from these two fields. Only the
// registration .cpp files include this (it pulls in the JSON codecs).
#pragma once

#include <string>
#include <type_traits>

#include "common/ui/button_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
template <>
struct EnumNames<Common::Scripts::EscapeRoom::UI::Base::ButtonDefaultAnimType> {
    using E = Common::Scripts::EscapeRoom::UI::Base::ButtonDefaultAnimType;
    static constexpr std::pair<E, const char*> values[] = {{E::NONE, "NONE"}, {E::PUNCH1, "PUNCH1"}};
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::EscapeRoom::UI::Base {

//   ButtonBuilder<CloseButton>("CloseButton", "Quillon.Common...CloseButton").Register();
template <class B>
    requires std::is_base_of_v<ButtonBase, B>
Platform::ComponentBuilder<B> ButtonBuilder(std::string name, std::string fullName) {
    Platform::ComponentBuilder<B> builder(std::move(name), std::move(fullName));
    builder.Field("targetClip", &ButtonBase::targetClip).Field("_defaultAnimType", &ButtonBase::_defaultAnimType);
    return builder;
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Base
