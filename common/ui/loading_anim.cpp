#include "common/ui/loading_anim.h"

#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Loading {

void LoadingAnim::OnStart() {
    // A UI rectangle's position is its anchored position; a plain object moves its local position.
    Platform::Transform& t = transform();
    Platform::Tween move = t.IsRect() ? Platform::Tweens::MoveAnchored(t, {_toMove.x, _toMove.y}, _animTime)
                                      : Platform::Tweens::MoveLocal(t, _toMove, _animTime);
    Platform::Sequence sequence(world());
    sequence.Append(move);
    sequence.SetLoops(-1, Platform::LoopType::Yoyo);
    sequence.SetLink(gameObject());
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Loading
