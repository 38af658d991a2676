// The show and hide animation of dialogs, panels, loading screens and animated room elements.
// Each setting has a showing and a hiding parameter set over up to four properties (position,
// rotation, scale, transparency), each with its own delay, duration, loops, loop type, from and
// to values and ease. It puts the object into its pre-show pose when it is created, may start
// showing by itself, holds the input gate closed while its sequences run, and at the end runs
// the completion action of the start or sends a scripted custom event.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/tween/tween.h"

namespace Quillon::Common::Scripts::Tween {

// A set of bit flags; bit value 1 has no meaning, 0 selects nothing.
enum class TweenType : int32_t { MOVE = 2, ROTATE = 4, SCALE = 8, FADE = 16 };

constexpr TweenType operator|(TweenType a, TweenType b) {
    return static_cast<TweenType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool Has(TweenType set, TweenType flag) { return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0; }

// TRAN: a plain scene object, positioned by its transform and faded through its sprite renderer.
// RECT_TRAN: a UI rectangle, positioned by its anchored position and faded through a canvas group
// or an image.
enum class TranType : int32_t { TRAN = 0, RECT_TRAN = 1 };

enum class AnimType : int32_t { SHOW = 0, HIDE = 1 };

class TweenSetting : public Platform::Component {
public:
    using Action = std::function<void()>;

    TweenSetting() = default;

    // ---- starts
    // At completion runs `onCompedAction` (may be empty) or, with `douseEvent`, sends the stored
    // scripted custom event instead.
    void StartShowingTweens(Action onCompedAction, bool douseEvent);
    // First completes whatever sequence of this setting still runs (its completion runs now).
    void StartHidingTweens(Action onCompedAction, bool douseEvent);
    // Store the event and its receiver, then start with the custom event at completion.
    void StartShowingTweens(const std::string& customEventName, Platform::GameObject* customEventGameObject);
    void StartHidingTweens(const std::string& customEventName, Platform::GameObject* customEventGameObject);
    // Parameterless entries for room content's visual scripts.
    void StartShowingTweensUseOnlyScript() { StartShowingTweens(Action{}, false); }
    void StartHidingTweensUseOnlyScript() { StartHidingTweens(Action{}, false); }
    // For a caller that starts the showing itself right after instantiating the template.
    void ChangeToNotAutoStart() { _doAutoStartShowing = false; }

    // ---- authoring tool: previews and copies of the object's current values
    void StartShowingTweensButton() { StartShowingTweens(Action{}, false); }
    void StartHidingTweensButton() { StartHidingTweens(Action{}, false); }
    void SetShowingMoveFromVector3() { _showingMoveFromVector3 = CurrentMove(); }
    void SetShowingMoveToVector3() { _showingMoveToVector3 = CurrentMove(); }
    void SetShowingRotateFromVector3() { _showingRotateFromVector3 = CurrentRotate(); }
    void SetShowingRotateToVector3() { _showingRotateToVector3 = CurrentRotate(); }
    void SetShowingScaleFromVector3() { _showingScaleFromVector3 = CurrentScale(); }
    void SetShowingScaleToVector3() { _showingScaleToVector3 = CurrentScale(); }
    void SetShowingFadeFromAlphaValue() { _showingFadeFromAlphaValue = CurrentAlpha(); }
    void SetShowingFadeToAlphaValue() { _showingFadeToAlphaValue = CurrentAlpha(); }
    void SetHidingMoveFromVector3() { _hidingMoveFromVector3 = CurrentMove(); }
    void SetHidingMoveToVector3() { _hidingMoveToVector3 = CurrentMove(); }
    void SetHidingRotateFromVector3() { _hidingRotateFromVector3 = CurrentRotate(); }
    void SetHidingRotateToVector3() { _hidingRotateToVector3 = CurrentRotate(); }
    void SetHidingScaleFromVector3() { _hidingScaleFromVector3 = CurrentScale(); }
    void SetHidingScaleToVector3() { _hidingScaleToVector3 = CurrentScale(); }
    void SetHidingFadeFromAlphaValue() { _hidingFadeFromAlphaValue = CurrentAlpha(); }
    void SetHidingFadeToAlphaValue() { _hidingFadeToAlphaValue = CurrentAlpha(); }

    // ---- authored fields, in declaration order
    TranType _useTranType = TranType::TRAN;
    bool _useCanvasGroupForFade = false;
    bool _doAutoStartShowing = false;
    bool doUseCustomEvent = false;
    std::string customEventName;
    Platform::ObjectRef customEventGameObject;

    TweenType _useShowingTweenType{};
    float _showingStartDelayForMove = 0;
    float _showingDurationForMove = 0;
    int32_t _showingLoopsForMove = 0;
    Platform::LoopType _showingLoopTypeForMove = Platform::LoopType::Restart;
    Platform::Vector3 _showingMoveFromVector3;
    Platform::Vector3 _showingMoveToVector3;
    Platform::Ease _showingEaseTypeForMove = Platform::Ease::Unset;
    float _showingStartDelayForRotate = 0;
    float _showingDurationForRotate = 0;
    int32_t _showingLoopsForRotate = 0;
    Platform::LoopType _showingLoopTypeForRotate = Platform::LoopType::Restart;
    Platform::Vector3 _showingRotateFromVector3;
    Platform::Vector3 _showingRotateToVector3;
    Platform::Ease _showingEaseTypeForRotate = Platform::Ease::Unset;
    float _showingStartDelayForScale = 0;
    float _showingDurationForScale = 0;
    int32_t _showingLoopsForScale = 0;
    Platform::LoopType _showingLoopTypeForScale = Platform::LoopType::Restart;
    Platform::Vector3 _showingScaleFromVector3;
    Platform::Vector3 _showingScaleToVector3;
    Platform::Ease _showingEaseTypeForScale = Platform::Ease::Unset;
    float _showingStartDelayForFade = 0;
    float _showingDurationForFade = 0;
    int32_t _showingLoopsForFade = 0;
    Platform::LoopType _showingLoopTypeForFade = Platform::LoopType::Restart;
    float _showingFadeFromAlphaValue = 0;
    float _showingFadeToAlphaValue = 0;
    Platform::Ease _showingEaseTypeForFade = Platform::Ease::Unset;

    TweenType _useHidingTweenType{};
    float _hidingStartDelayForMove = 0;
    float _hidingDurationForMove = 0;
    int32_t _hidingLoopsForMove = 0;
    Platform::LoopType _hidingLoopTypeForMove = Platform::LoopType::Restart;
    Platform::Vector3 _hidingMoveFromVector3;
    Platform::Vector3 _hidingMoveToVector3;
    Platform::Ease _hidingEaseTypeForMove = Platform::Ease::Unset;
    float _hidingStartDelayForRotate = 0;
    float _hidingDurationForRotate = 0;
    int32_t _hidingLoopsForRotate = 0;
    Platform::LoopType _hidingLoopTypeForRotate = Platform::LoopType::Restart;
    Platform::Vector3 _hidingRotateFromVector3;
    Platform::Vector3 _hidingRotateToVector3;
    Platform::Ease _hidingEaseTypeForRotate = Platform::Ease::Unset;
    float _hidingStartDelayForScale = 0;
    float _hidingDurationForScale = 0;
    int32_t _hidingLoopsForScale = 0;
    Platform::LoopType _hidingLoopTypeForScale = Platform::LoopType::Restart;
    Platform::Vector3 _hidingScaleFromVector3;
    Platform::Vector3 _hidingScaleToVector3;
    Platform::Ease _hidingEaseTypeForScale = Platform::Ease::Unset;
    float _hidingStartDelayForFade = 0;
    float _hidingDurationForFade = 0;
    int32_t _hidingLoopsForFade = 0;
    Platform::LoopType _hidingLoopTypeForFade = Platform::LoopType::Restart;
    float _hidingFadeFromAlphaValue = 0;
    float _hidingFadeToAlphaValue = 0;
    Platform::Ease _hidingEaseTypeForFade = Platform::Ease::Unset;

    // ---- run-time state
    Platform::Sequence sequenceForMove;
    Platform::Sequence sequenceForRotate;
    Platform::Sequence sequenceForScale;
    Platform::Sequence sequenceForFade;
    bool compMove = true;
    bool compRotate = true;
    bool compScale = true;
    bool compFade = true;
    Action onCompedAction;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    enum class Property { Move, Rotate, Scale, Fade };
    // One parameter group, fade values in x.
    struct Group {
        float delay;
        float duration;
        int32_t loops;
        Platform::LoopType loopType;
        Platform::Vector3 from;
        Platform::Vector3 to;
        Platform::Ease ease;
    };

    void InitObjectForShow();
    void InitObjectForHide();
    void InitObject(TweenType set, AnimType animType);
    void StartDOMove(AnimType animType);
    void StartDORotate(AnimType animType);
    void StartDOScale(AnimType animType);
    void StartDOFade(AnimType animType);
    void RegisterLockID();
    void RemoveLockID();
    void CheckCompAnim();

    // The properties of `set` in the order move, rotate, scale, fade: flags cleared, sequences
    // started; then the completion if nothing finite was started.
    void StartSet(TweenType set, AnimType animType);
    // StartSet; when it fails, stops what it started and releases the lock before rethrowing.
    void StartSetOrGiveUp(TweenType set, AnimType animType);
    Group GroupOf(Property property, AnimType animType) const;
    TranType CheckedTranType() const;
    // The pose of the group's from-value: at creation and hide start (`atTweenStart` false) or
    // when the sequence begins to play.
    void SetPose(Property property, const Group& group, bool atTweenStart);
    void StartSequence(Property property, AnimType animType);
    bool& CompFlag(Property property);
    Platform::Sequence& SequenceField(Property property);

    Platform::Vector3 CurrentMove();
    Platform::Vector3 CurrentRotate();
    Platform::Vector3 CurrentScale();
    float CurrentAlpha();

    // Counts starts, so that a completion deferred to the next frame belongs to its own start.
    uint64_t startCount_ = 0;
    bool deferredCompletion_ = false;
};

// Adds TweenSetting to the component registry.
void RegisterTweenComponents();

}  // namespace Quillon::Common::Scripts::Tween
