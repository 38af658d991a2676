/*
 * Starts two endless back-and-forth tweens on the object's own transform, both linked to that
 * object.
 */
#include "common/escape_room/title/tap_to_start_text.h"

#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

void TapToStartText::OnStart() {
    Platform::Transform& rect = transform();
    Platform::Tweens::RotateLocal(rect, _rotateToVector3, _animTime).SetLoops(-1, Platform::LoopType::Yoyo).SetLink(gameObject());
    // With _animTime at 1, the rotation takes 1 second each way and the scale 0.5.
    Platform::Tweens::Scale(rect, _scaleToVector3, _animTime * 0.5f).SetLoops(-1, Platform::LoopType::Yoyo).SetLink(gameObject());
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
