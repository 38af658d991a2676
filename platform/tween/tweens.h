// Ready-made tweens of scene object properties: moves (local, world, anchored), rotations by the
// shortest way, scaling, alpha fades and punches. Each plays in the world of its target and is
// killed when its target is destroyed.
#pragma once

#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace Quillon::Platform {

class CanvasGroup;
class Image;
class SpriteRenderer;
class Transform;

namespace Tweens {

// World position.
Tween Move(Transform& target, Vector3 to, float duration);
Tween MoveLocal(Transform& target, Vector3 to, float duration);
// Anchored position of a UI rectangle (the target must be one).
Tween MoveAnchored(Transform& target, Vector2 to, float duration);
// World rotation, Euler angles in degrees; per axis the change is wrapped into -180..180.
Tween Rotate(Transform& target, Vector3 eulerTo, float duration);
Tween RotateLocal(Transform& target, Vector3 eulerTo, float duration);
Tween Scale(Transform& target, Vector3 to, float duration);
// Only the alpha channel (or the group's alpha) changes.
Tween Fade(SpriteRenderer& target, float alpha, float duration);
Tween Fade(Image& target, float alpha, float duration);
Tween Fade(CanvasGroup& target, float alpha, float duration);

// Punches push the value away by `punch` and let it swing back to where it started, ending
// exactly there: N = max(2, int(vibrato x duration)) segments, segment i lasting
// 2 x duration x (i + 1) / (N x (N + 1)); offsets punch x (1 - i/N) for even i,
// -punch x elasticity x (1 - i/N) for odd i, 0 for the last; each segment eased (out-quad by
// default) from the previous offset. Elasticity is clamped to 0..1.
Tween PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// On the local position.
Tween PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// The offset factor of a punch at `elapsed` seconds (multiply by the punch vector), exposed for
// checking the segment rule.
float PunchFactor(float elapsed, float duration, int vibrato, float elasticity, Ease ease = Ease::OutQuad);

}  // namespace Tweens
}  // namespace Quillon::Platform
