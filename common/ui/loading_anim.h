// The looping movement of a loading screen's picture: to an authored position and back, for as
// long as the object lives.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Loading {

class LoadingAnim : public Platform::Component {
public:
    Platform::Vector3 _toMove;
    float _animTime = 0;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Loading
