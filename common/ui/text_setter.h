// Sets the text label of its own object to an authored text when it is created, so a template
// can carry fixed wording without a label per language.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Common {

class TextSetter : public Platform::Component {
public:
    std::string _text;

protected:
    void OnCreated() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Common
