// The hint menu canvas: while a puzzle is left it shows the hint and answer buttons, once the room
// is fully cleared it shows what the room authored for that instead. It decides once, before its
// first frame; a menu left open does not follow later changes.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu {

class HintMenu : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.HintMenu.HintMenu";

    std::vector<Platform::ObjectRef> clearHideObjects;     // shown while a puzzle is left
    std::vector<Platform::ObjectRef> clearDisplayObjects;  // shown only when none is

    void ChangeContents();

protected:
    void OnStart() override { ChangeContents(); }
};

// Adds the hint menu's components and buttons (and the tool bar button that opens it, and the
// hint panel's close button) to the component registry.
void RegisterHintMenuComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::HintMenu
