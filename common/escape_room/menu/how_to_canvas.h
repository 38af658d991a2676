// The how-to canvas of a room: its pages are shown one after the other, each with its own
// show and hide tweens; the fourth page starts its item-use demonstration once it is shown; past
// the last page the canvas hides, remembers that the how-to was seen in this room, and removes
// itself. `OkButton` turns the page.
#pragma once

#include <vector>

#include "common/tween/tween_setting.h"
#include "common/ui/button_base.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu {

class HowToCanvas : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.MainGame.Menu.HowToCanvas";
    // The page (1-based) that demonstrates using an item: its AnimExplainUseItem is enabled once
    // the page has been shown.
    static constexpr int kUseItemPage = 4;

    std::vector<Platform::ComponentRef<Tween::TweenSetting>> _howToPages;
    int currentPage = 0;  // 1-based page on screen

    void NextPage();
    // Makes the canvas start on `page` (1-based) instead of the first when it starts: a how-to
    // opened again over a reloaded room comes back on the page it was on.
    void StartOnPage(int page) { startPage_ = page; }

protected:
    void OnStart() override;

private:
    Tween::TweenSetting& Page(size_t index) const;
    // Shows the page at `index`; the item-use page starts its demonstration once shown.
    void ShowPage(size_t index);

    int startPage_ = 1;
};

// The confirm button of a how-to page: the next page of the canvas at the root of its hierarchy.
class OkButton : public Base::ButtonBase {
protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu
