// The two kinds of button every key and release dialog has. A watch button asks the AdManager
// for a rewarded video for keys and, for as long as it exists, pays out its own reward on every
// completed video, whatever it was watched for: the completion stream is global, so two watch
// dialogs open at once both pay out for one video. A close button removes its dialog (the root
// of its hierarchy) at once, without tweens.
#pragma once

#include "common/ui/button_base.h"

namespace Quillon::Home::Scripts::UI {

class RewardedVideoButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
    // Runs on each completed rewarded video while the button exists.
    virtual void OnCompWatchAd() = 0;

private:
    // A failed or closed video changes nothing here: the AdManager's own dialogs tell the player,
    // and the dialog stays open for another try.
    void OnFailedToLoadAd() {}
    void OnCloseAd() {}
};

class DialogCloseButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

}  // namespace Quillon::Home::Scripts::UI
