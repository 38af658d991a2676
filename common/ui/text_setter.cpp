/*
 * Copies the authored text into the label on the same object at creation, and throws with the
 * object's path when there is no TextLabel.
 */
#include "common/ui/text_setter.h"

#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Common {

void TextSetter::OnCreated() {
    auto* label = gameObject().GetComponent<Platform::TextLabel>();
    if (!label) throw std::logic_error("TextSetter on " + gameObject().Path() + " needs a TextLabel on the same object");
    label->text = _text;
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Common
