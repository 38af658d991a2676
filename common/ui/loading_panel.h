// The loading screen that covers a scene change: it lives on the root of a loading template,
// survives the scene load it covers, and is hidden and destroyed by the arriving scene.
#pragma once

#include "common/tool/singleton_component.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Common {

class LoadingPanel : public Tool::SingletonComponent<LoadingPanel> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Common.LoadingPanel";
    // The tag the arriving scene finds the loading screen by.
    static constexpr const char* kTag = "LoadingPanel";

protected:
    void OnStart() override { CreateDontDestroyOnLoad(); }
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Common
