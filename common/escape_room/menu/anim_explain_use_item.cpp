/*
 * Builds one looping tween sequence that moves a tap marker and switches four pictures on and off.
 * OnStart resolves the authored references first, so a missing one throws before anything moves.
 * It then appends three rounds of move, flash and picture change, followed by a step that puts the
 * pictures back for the next round.
 */
#include "common/escape_room/menu/anim_explain_use_item.h"

#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::HowTo {

namespace {

// Turns an empty reference into an error that names the field and the owner's path.
Platform::GameObject& Required(const Platform::ObjectRef& ref, const char* field, const Platform::GameObject& owner) {
    Platform::GameObject* o = ref.Get();
    if (!o) throw std::logic_error("AnimExplainUseItem " + owner.Path() + " has no " + field);
    return *o;
}

}  // namespace

void AnimExplainUseItem::OnStart() {
    Platform::GameObject& marker = Required(_tapRectTransform, "_tapRectTransform", gameObject());
    // The pictures are held as Refs because the callbacks run long after OnStart has returned;
    // show tests each one again and skips an object that is gone.
    const Platform::Ref<Platform::GameObject> tap(&Required(_tapImage, "_tapImage", gameObject()));
    const Platform::Ref<Platform::GameObject> initItem(&Required(_initItemImage, "_initItemImage", gameObject()));
    const Platform::Ref<Platform::GameObject> top(&Required(_topImage, "_topImage", gameObject()));
    const Platform::Ref<Platform::GameObject> item(&Required(_itemImage, "_itemImage", gameObject()));
    if (!marker.transform().IsRect()) throw std::logic_error("AnimExplainUseItem " + gameObject().Path() + ": _tapRectTransform is not a UI rectangle");

    auto show = [](const Platform::Ref<Platform::GameObject>& o, bool active) {
        if (Platform::GameObject* g = o.Get()) g->SetActive(active);
    };
    // Captures a local by reference, which holds because it is called only while the sequence is
    // being built. Only the height varies, x stays 14.
    auto moveTo = [&marker](float y) { return Platform::Tweens::MoveAnchored(marker.transform(), {14, y}, 1.0f); };
    // The marker taps at (14, 74), the item in the bar, and at (14, 290), the place it is used on.
    Platform::Sequence sequence(world());
    sequence.AppendInterval(1.0f).Append(moveTo(74));
    // Callbacks copy show and the Refs, since the locals are gone by the time they run.
    sequence.AppendCallback([=] { show(tap, true); }).AppendInterval(0.5f);
    // Runs at 2.5 s: 1 s wait, 1 s move, 0.5 s flash. The later two rounds take the same time and
    // end at 5 s and 7.5 s.
    sequence.AppendCallback([=] {
        show(tap, false);
        show(initItem, false);
    });
    sequence.AppendInterval(1.0f);
    sequence.Append(moveTo(290));
    sequence.AppendCallback([=] { show(tap, true); }).AppendInterval(0.5f);
    sequence.AppendCallback([=] {
        show(tap, false);
        show(top, true);
    });
    sequence.AppendInterval(1.0f);
    sequence.Append(moveTo(74));
    sequence.AppendCallback([=] { show(tap, true); }).AppendInterval(0.5f);
    sequence.AppendCallback([=] {
        show(tap, false);
        show(item, true);
    });
    sequence.AppendInterval(1.0f);
    // Runs at 8.5 s, the value of kCycleSeconds, so changing an interval above means changing that
    // constant too. Without this reset the second cycle would start with the used pictures
    // showing.
    sequence.AppendCallback([=] {
        show(initItem, true);
        show(top, false);
        show(item, false);
    });
    // A loop count of -1 repeats without end, so the link to this object is what ends the
    // sequence.
    sequence.SetLoops(-1, Platform::LoopType::Restart).SetLink(gameObject());
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::HowTo
