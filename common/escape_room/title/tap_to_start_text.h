// The title's "tap to start" text: it sways and breathes for as long as it is on screen, the
// breathing twice as fast as the sway.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

class TapToStartText : public Platform::Component {
public:
    Platform::Vector3 _rotateToVector3;  // local Euler angles at the far end of the sway
    Platform::Vector3 _scaleToVector3;   // local scale at the far end of the breath
    float _animTime = 1;                 // seconds of one sway; a breath takes half

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
