// The how-to canvas of a room: its pages are shown one after the other, each with its own
// show and hide tweens; past the last page the canvas hides, remembers that the how-to was seen
// in this room, and removes itself. `OkButton` turns the page.
#pragma once

#include <vector>

#include "common/tween/tween_setting.h"
#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu {

class HowToCanvas : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Menu.HowToCanvas";

    std::vector<Platform::ComponentRef<Tween::TweenSetting>> _howToPages;
    int currentPage = 0;  // 1-based page on screen

    void NextPage();

protected:
    void OnStart() override;

private:
    Tween::TweenSetting& Page(size_t index) const;
};

// The confirm button of a how-to page: the next page of the canvas at the root of its hierarchy.
class OkButton : public Base::ButtonBase {
protected:
    void OnStart() override;
};

void RegisterMenuComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu
