// The buttons of the shared UI that belong to no other area.
#include <stdexcept>

#include "common/constants/constants.h"
#include "common/ui/close_canvas_button.h"
#include "common/ui/dialog_patterns.h"
#include "common/ui/social_buttons.h"

namespace Patterns = Quillon::Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;
using Quillon::Common::Scripts::Constants;

void CloseCanvasButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        auto* setting = deleteTargetTweenSetting.Get();
        if (!setting) throw std::logic_error("CloseCanvasButton " + gameObject().Path() + " has no deleteTargetTweenSetting");
        Patterns::HideAndDestroy(*setting, gameObject().Root());
    });
}

namespace {
// One shared action per class: the links carry no per-button state.
void OpenLine() { Patterns::OpenLink(Constants::LINE_URL()); }
void OpenInstagram() { Patterns::OpenLink(Constants::INSTAGRAM_URL()); }
void OpenTwitter() { Patterns::OpenLink(Constants::TWITTER_URL()); }
}  // namespace

void LineButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener(OpenLine);
}

void InstagramButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener(OpenInstagram);
}

void TwitterButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener(OpenTwitter);
}
