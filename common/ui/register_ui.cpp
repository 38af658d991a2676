#include "common/ui/register_ui.h"

#include "common/ui/loading_panel.h"
#include "common/ui/pict_anim.h"
#include "common/ui/text_setter.h"
#include "platform/content/field_codec.h"

namespace Quillon::Common::Scripts::UI {

void RegisterUiComponents() {
    using Platform::ComponentBuilder;
    using EscapeRoom::UI::Common::LoadingPanel;
    using EscapeRoom::UI::Common::TextSetter;

    ComponentBuilder<TextSetter>("TextSetter", "Quillon.Common.Scripts.EscapeRoom.UI.Common.TextSetter")
        .Field("_text", &TextSetter::_text)
        .Register();
    ComponentBuilder<LoadingPanel>("LoadingPanel", LoadingPanel::kFullTypeName).Register();
    ComponentBuilder<PictAnim>("PictAnim", "PictAnim").Register();
}

}  // namespace Quillon::Common::Scripts::UI
