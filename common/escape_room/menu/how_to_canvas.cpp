/*
 * Steps through a list of pages: OnStart picks the first one, and a press of OkButton reaches
 * NextPage through the canvas at the root of the button's hierarchy. currentPage then decides
 * whether the press turns the page or closes the canvas. It counts from 1, while Page and ShowPage
 * take indexes from 0.
 */
#include "common/escape_room/menu/how_to_canvas.h"

#include <algorithm>
#include <stdexcept>

#include "common/escape_room/menu/anim_explain_use_item.h"
#include "common/escape_room/state/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu {

// One error covers both an index past the list and an entry whose reference gives no component;
// the message counts from 1, so index 3 is reported as page 4.
Tween::TweenSetting& HowToCanvas::Page(size_t index) const {
    Tween::TweenSetting* page = index < _howToPages.size() ? _howToPages[index].Get() : nullptr;
    if (!page) throw std::logic_error("HowToCanvas " + gameObject().Path() + ": page " + std::to_string(index + 1) + " has no TweenSetting");
    return *page;
}

void HowToCanvas::OnStart() {
    const int pages = static_cast<int>(_howToPages.size());
    // With 5 pages a start page of 9 becomes 5 and 0 becomes 1. The inner max matters for an empty
    // list, because std::clamp needs its upper bound not to be below the lower one.
    currentPage = std::clamp(startPage_, 1, std::max(pages, 1));
    if (pages > 0) ShowPage(static_cast<size_t>(currentPage) - 1);
}

void HowToCanvas::ShowPage(size_t index) {
    Tween::TweenSetting& page = Page(index);
    Tween::TweenSetting::Action shown;
    if (index == static_cast<size_t>(kUseItemPage) - 1) {
        auto* demo = page.gameObject().GetComponent<HowTo::AnimExplainUseItem>();
        if (demo)
            shown = [ref = Platform::Ref<HowTo::AnimExplainUseItem>(demo)] {
                if (auto* d = ref.Get()) d->SetEnabled(true);
            };
        else  // the page still turns; only its demonstration is missing
            Platform::Log::Error("HowToCanvas " + gameObject().Path() + ": page " + std::to_string(kUseItemPage) + " (" +
                                 page.gameObject().Path() + ") has no AnimExplainUseItem");
    }
    page.StartShowingTweens(std::move(shown), false);
}

void HowToCanvas::NextPage() {
    // With an empty list currentPage is 1 and the size 0, so the first press already closes the
    // canvas.
    if (currentPage >= static_cast<int>(_howToPages.size())) {
        Platform::GameObject* body = gameObject().ChildCount() > 0 ? &gameObject().Child(0) : nullptr;
        auto* tween = body ? body->GetComponent<Tween::TweenSetting>() : nullptr;
        if (!tween) throw std::logic_error("HowToCanvas " + gameObject().Path() + ": its first child has no TweenSetting");
        // The callback runs later, when the canvas may already be gone, so it holds a checked
        // reference instead of a raw pointer.
        Platform::Ref<Platform::GameObject> canvas(&gameObject());
        tween->StartHidingTweens(
            [canvas] {
                Platform::SaveStore::Current().Save(State::SaveKey(State::GameStateName::doWatchHowto), true);
                if (Platform::GameObject* c = canvas.Get()) c->world().Destroy(*c);
            },
            false);
        return;
    }
    Page(static_cast<size_t>(currentPage) - 1).StartHidingTweens(Tween::TweenSetting::Action{}, false);
    // The 1-based number of the page being left equals the 0-based index of the next: leaving page
    // 2 shows index 2, which is page 3.
    ShowPage(static_cast<size_t>(currentPage));
    ++currentPage;
}

void OkButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] {
        auto* canvas = gameObject().Root().GetComponent<HowToCanvas>();
        if (!canvas) throw std::logic_error("OkButton " + gameObject().Path() + " is not inside a HowToCanvas");
        canvas->NextPage();
    });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu
