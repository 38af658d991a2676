/*
 * Ties the names that content files use for the shared UI components, and for their authored
 * fields, to C++ types and members. RegisterUiComponents runs one builder chain per component, and
 * each chain ends in Register(). Plain components go through ComponentBuilder, buttons through
 * ButtonBuilder, and the save-problem pair through a function of its own. The Record
 * specialisation describes the struct ScreenSize field by field.
 */
#include "common/ui/register_ui.h"

#include "common/ui/button_builder.h"
#include "common/ui/camera_init.h"
#include "common/ui/close_canvas_button.h"
#include "common/ui/canvas_init.h"
#include "common/ui/loading_anim.h"
#include "common/ui/loading_panel.h"
#include "common/ui/pict_anim.h"
#include "common/ui/save_problem_popup.h"
#include "common/ui/social_buttons.h"
#include "common/ui/text_setter.h"
#include "platform/content/field_codec.h"

namespace Quillon::Platform {
// An explicit specialisation has to stand in the template's own namespace and ahead of any code
// that would instantiate it, so it comes before the registrations.
template <>
struct Record<Common::Scripts::Camera::ScreenSize> {
    static constexpr const char* name = "ScreenSize";
    template <class F>
    static constexpr void Fields(F&& f) {
        // The keys differ from the members: "x" is the width and "y" the height.
        f("x", &Common::Scripts::Camera::ScreenSize::width);
        f("y", &Common::Scripts::Camera::ScreenSize::height);
    }
};
}  // namespace Quillon::Platform

namespace Quillon::Common::Scripts::UI {

void RegisterUiComponents() {
    using Platform::ComponentBuilder;
    using EscapeRoom::UI::Common::LoadingPanel;
    using EscapeRoom::UI::Common::TextSetter;

    ComponentBuilder<TextSetter>("TextSetter", "Quillon.Common.Scripts.EscapeRoom.UI.Common.TextSetter")
        .Field("_text", &TextSetter::_text)
        .Register();
    ComponentBuilder<LoadingPanel>("LoadingPanel", LoadingPanel::kFullTypeName).Register();
    ComponentBuilder<EscapeRoom::UI::Loading::LoadingAnim>("LoadingAnim", "Quillon.Common.Scripts.EscapeRoom.UI.Loading.LoadingAnim")
        .Field("_toMove", &EscapeRoom::UI::Loading::LoadingAnim::_toMove)
        .Field("_animTime", &EscapeRoom::UI::Loading::LoadingAnim::_animTime)
        .Register();
    // PictAnim lives in the global namespace, so its full name is the bare class name.
    ComponentBuilder<PictAnim>("PictAnim", "PictAnim").Register();
    ComponentBuilder<Camera::CameraInit>("CameraInit", "Quillon.Common.Scripts.Camera.CameraInit")
        .Field("x_aspect", &Camera::CameraInit::x_aspect)
        .Field("y_aspect", &Camera::CameraInit::y_aspect)
        .Field("lastScreenSize", &Camera::CameraInit::lastScreenSize)
        .Register();
    ComponentBuilder<CanvasInit>("CanvasInit", "Quillon.Common.Scripts.UI.CanvasInit").Register();

    using EscapeRoom::UI::Base::ButtonBuilder;
    ButtonBuilder<CloseCanvasButton>("CloseCanvasButton", "CloseCanvasButton")
        .Field("deleteTargetTweenSetting", &CloseCanvasButton::deleteTargetTweenSetting)
        .Register();
    ButtonBuilder<LineButton>("LineButton", "LineButton").Register();
    ButtonBuilder<InstagramButton>("InstagramButton", "InstagramButton").Register();
    ButtonBuilder<TwitterButton>("TwitterButton", "TwitterButton").Register();
    // The fields of these two components are bound beside their code, so a field added there needs
    // no change here.
    RegisterSaveProblemComponents();
}

}  // namespace Quillon::Common::Scripts::UI
