/*
 * Plays the authored show or hide animation of an object and reports when it has ended. A start
 * takes the input lock, stores what to do at the end and builds one sequence for each selected
 * property. Each finite sequence has a completion flag that is cleared at the start and set by its
 * OnComplete; once all four flags are true, CheckCompAnim releases the lock and then sends the
 * event or runs the action. A start with nothing finite to wait for completes on the next frame
 * instead, guarded by a start counter. The from poses are set separately, at creation, before
 * hiding and as each sequence begins.
 */
#include "common/tween/tween_setting.h"

#include <stdexcept>

#include "common/extension/color_extension.h"
#include "common/input/input_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene2d/components2d.h"
#include "platform/tween/tweens.h"

namespace Quillon::Common::Scripts::Tween {

using Platform::GameObject;
namespace Log = Platform::Log;
using Platform::Vector3;

namespace {
// Indexed by the same i that StartSet and InitObject cast to Property, so the order must stay that
// of the Property enum: index 3 is FADE here, "fade" below and Property::Fade.
constexpr TweenType kFlags[] = {TweenType::MOVE, TweenType::ROTATE, TweenType::SCALE, TweenType::FADE};
const char* const kPropertyNames[] = {"move", "rotate", "scale", "fade"};
}  // namespace

// ---------------------------------------------------------------- life points

void TweenSetting::OnCreated() { InitObjectForShow(); }

// The start writes its false over doUseCustomEvent, so an authored true does not carry into the
// automatic showing.
void TweenSetting::OnStart() {
    if (_doAutoStartShowing) StartShowingTweens(Action{}, false);
}

void TweenSetting::OnDestroyed() {
    // The sequences die with the object and never complete, so the lock goes here.
    RemoveLockID();
}

// ---------------------------------------------------------------- starts

void TweenSetting::StartShowingTweens(Action action, bool douseEvent) {
    // Everything CheckCompAnim reads at the end is stored before the sequences are built. Unlike
    // hiding, showing neither completes running sequences nor sets the from pose up front.
    doUseCustomEvent = douseEvent;
    RegisterLockID();
    onCompedAction = std::move(action);
    StartSetOrGiveUp(_useShowingTweenType, AnimType::SHOW);
}

void TweenSetting::StartHidingTweens(Action action, bool douseEvent) {
    doUseCustomEvent = douseEvent;
    // A showing cut short finishes first, with its lock release and its completion.
    if (deferredCompletion_) {
        // Cleared before the completion runs, because that action may start again and set the flag
        // for its own deferred completion.
        deferredCompletion_ = false;
        CheckCompAnim();
    }
    // Completing a sequence fires its OnComplete, and the last flag to turn true runs the earlier
    // completion. This has to come before onCompedAction is replaced below, or the new action
    // would run for the old animation.
    for (Platform::Sequence* s : {&sequenceForMove, &sequenceForRotate, &sequenceForScale, &sequenceForFade})
        if (s->IsActive()) s->Complete();
    // Comes after the loop above, since completing a sequence moves the object to its end values.
    // It throws when a needed component is missing, and as the new lock is not yet taken, such a
    // failure leaves none behind.
    InitObjectForHide();
    // Taken after the earlier run has ended, because that run's release uses the same object id.
    RegisterLockID();
    onCompedAction = std::move(action);
    StartSetOrGiveUp(_useHidingTweenType, AnimType::HIDE);
}

void TweenSetting::StartShowingTweens(const std::string& eventName, GameObject* receiver) {
    Log::Info(receiver ? receiver->Name() : std::string("(no receiver)"));
    // A null receiver does not stop the start: the animation plays, and CheckCompAnim logs the
    // missing receiver at the end.
    customEventName = eventName;
    customEventGameObject = Platform::ObjectRef(receiver);
    StartShowingTweens(Action{}, true);
}

void TweenSetting::StartHidingTweens(const std::string& eventName, GameObject* receiver) {
    Log::Info(receiver ? receiver->Name() : std::string("(no receiver)"));
    customEventName = eventName;
    customEventGameObject = Platform::ObjectRef(receiver);
    StartHidingTweens(Action{}, true);
}

// A start that fails on faulty content (a fade without its image, a move without its rectangle)
// would otherwise keep its lock for good and shut input for the rest of the run: what it began is
// stopped, the lock given back, and the error goes on to be logged with the object's path. The
// completion action does not run, since nothing was shown or hidden.
void TweenSetting::StartSetOrGiveUp(TweenType set, AnimType animType) {
    // StartSet can throw midway, with some properties already playing and the failing one's flag
    // already cleared, so the cleanup covers all four properties.
    try {
        StartSet(set, animType);
    } catch (...) {
        // Kill, not Complete, which would run the completion that a failed start must not have.
        for (Platform::Sequence* sequence : {&sequenceForMove, &sequenceForRotate, &sequenceForScale, &sequenceForFade})
            if (sequence->IsActive()) sequence->Kill();
        // A flag left false would have no sequence to set it again. After a fade that failed on
        // its missing Image, for example, compFade would hold back the completion of later starts
        // that do not fade.
        compMove = compRotate = compScale = compFade = true;
        deferredCompletion_ = false;
        RemoveLockID();
        throw;
    }
}

void TweenSetting::StartSet(TweenType set, AnimType animType) {
    // Gives this start its own number, which the deferred callback below compares with the current
    // one.
    ++startCount_;
    deferredCompletion_ = false;
    bool waiting = false;
    for (int i = 0; i < 4; ++i) {
        // With a set of 18 (MOVE and FADE), i = 0 and i = 3 go on and the other two are skipped.
        if (!Has(set, kFlags[i])) continue;
        const auto property = static_cast<Property>(i);
        // Negative loops mean endless. The flag is left as it is, but the sequence is still
        // started below.
        if (GroupOf(property, animType).loops < 0) {
            // An endless direction never completes; waiting for it would hold input closed for good.
            Log::Warning("TweenSetting on '" + gameObject().Path() + "': the " + kPropertyNames[i] +
                         " tween loops endlessly, so completion does not wait for it");
        } else {
            // Cleared before the sequence exists, so that its OnComplete is what sets the flag
            // again.
            CompFlag(property) = false;
            waiting = true;
        }
        switch (property) {
            case Property::Move: StartDOMove(animType); break;
            case Property::Rotate: StartDORotate(animType); break;
            case Property::Scale: StartDOScale(animType); break;
            case Property::Fade: StartDOFade(animType); break;
        }
    }
    // With a finite sequence running, the completion comes through its OnComplete.
    if (waiting) return;
    // Nothing that can finish was started: complete on the next frame, as a start always does.
    deferredCompletion_ = true;
    // The object may be destroyed before the next frame, so the callback holds a Ref and checks it
    // rather than using this.
    Platform::Ref<TweenSetting> self(this);
    const uint64_t start = startCount_;
    world().scheduler().NextFrame(
        [self, start] {
            TweenSetting* s = self.Get();
            // Leaves when the object is gone, a newer start has taken over or hiding has already
            // run this completion. Two showings with an empty set in one frame get numbers 1 and
            // 2: the first callback sees 2 instead of 1 and leaves, and the second completes.
            if (!s || s->startCount_ != start || !s->deferredCompletion_) return;
            s->deferredCompletion_ = false;
            s->CheckCompAnim();
        },
        Life());
}

void TweenSetting::StartDOMove(AnimType animType) { StartSequence(Property::Move, animType); }
void TweenSetting::StartDORotate(AnimType animType) { StartSequence(Property::Rotate, animType); }
void TweenSetting::StartDOScale(AnimType animType) { StartSequence(Property::Scale, animType); }
void TweenSetting::StartDOFade(AnimType animType) { StartSequence(Property::Fade, animType); }

// Builds the tween for one property and wraps it in a sequence that carries delay, loops and
// callbacks. A missing target throws before the sequence is created.
void TweenSetting::StartSequence(Property property, AnimType animType) {
    // A copy, which the OnStart callback captures, so editing the fields later does not change a
    // sequence already built.
    const Group g = GroupOf(property, animType);
    const TranType kind = CheckedTranType();
    Platform::Transform& tr = transform();
    const auto authoringFault = [&](const std::string& what) {
        return std::logic_error("TweenSetting on '" + gameObject().Path() + "': " + what);
    };

    // The property tween first: a missing target is an authoring fault before anything plays.
    Platform::Tween tween;
    switch (property) {
        case Property::Move:
            if (kind == TranType::TRAN) {
                tween = Platform::Tweens::Move(tr, g.to, g.duration);
            } else {
                if (!tr.IsRect()) throw authoringFault("moving a RECT_TRAN object needs a UI rectangle");
                // The anchored position has two coordinates, so the z of the to-value is dropped.
                tween = Platform::Tweens::MoveAnchored(tr, {g.to.x, g.to.y}, g.duration);
            }
            break;
        case Property::Rotate:
            tween = kind == TranType::TRAN ? Platform::Tweens::Rotate(tr, g.to, g.duration) : Platform::Tweens::RotateLocal(tr, g.to, g.duration);
            break;
        case Property::Scale: tween = Platform::Tweens::Scale(tr, g.to, g.duration); break;
        case Property::Fade:
            if (kind == TranType::TRAN) {
                auto* sprite = gameObject().GetComponent<Platform::SpriteRenderer>();
                if (!sprite) throw authoringFault("fading a TRAN object needs a SpriteRenderer");
                // Fade groups keep their alpha in x, as GroupOf fills them.
                tween = Platform::Tweens::Fade(*sprite, g.to.x, g.duration);
            } else if (_useCanvasGroupForFade) {
                auto* group = gameObject().GetComponent<Platform::CanvasGroup>();
                if (!group) throw authoringFault("_useCanvasGroupForFade needs a CanvasGroup");
                tween = Platform::Tweens::Fade(*group, g.to.x, g.duration);
            } else {
                auto* image = gameObject().GetComponent<Platform::Image>();
                if (!image) throw authoringFault("fading a RECT_TRAN object needs an Image");
                tween = Platform::Tweens::Fade(*image, g.to.x, g.duration);
            }
            break;
    }
    tween.SetEase(g.ease);

    // The callbacks run later and look the component up through this Ref, doing nothing once it is
    // gone.
    Platform::Ref<TweenSetting> self(this);
    Platform::Sequence sequence(world());
    // The tween is given just its end value, so the from pose is set as play begins.
    sequence.OnStart([self, property, g] {
        if (TweenSetting* s = self.Get()) s->SetPose(property, g, true);
    });
    sequence.SetDelay(g.delay);
    sequence.Append(tween);
    sequence.SetLoops(g.loops, g.loopType);
    sequence.SetLink(gameObject());
    sequence.OnComplete([self, property] {
        if (TweenSetting* s = self.Get()) {
            s->CompFlag(property) = true;
            s->CheckCompAnim();
        }
    });
    // An earlier sequence of this property is not stopped; only the reference moves on.
    SequenceField(property) = sequence;
}

void TweenSetting::CheckCompAnim() {
    // Each finished sequence calls this, and all but the last return here. With no delays, a move
    // of 0.3 s and a fade of 0.5 s, the call at 0.3 s finds compFade false and the one at 0.5 s
    // goes on.
    if (!compMove || !compRotate || !compScale || !compFade) return;
    // Released before the completion, which may open another dialog or load a scene.
    RemoveLockID();
    // The event takes precedence: a stored action is not run in this mode.
    if (doUseCustomEvent) {
        Log::Info("呼ばれた");
        // The receiver is looked up now, not at the start, so it may have disappeared during the
        // animation. The lock is already released, so the early return below does not keep input
        // closed.
        GameObject* receiver = customEventGameObject.Get();
        if (!receiver) {
            Log::Error("TweenSetting on '" + gameObject().Path() + "': the custom event '" + customEventName +
                       "' has no receiver");
            return;
        }
        Log::Info(receiver->Name() + ": " + customEventName);
        world().SendScriptEvent(*receiver, customEventName);
        return;
    }
    // Starts without an action store an empty function, and calling that would throw
    // std::bad_function_call.
    if (onCompedAction) {
        Action action = onCompedAction;  // the action may start again and replace the stored one
        action();
    }
}

// ---------------------------------------------------------------- locks

void TweenSetting::RegisterLockID() {
    // Without an InputManager the animation plays unlocked. The key is the id of the object, not
    // of this component, so two settings on one object share it.
    if (auto* gate = Input::InputManager::Instance()) gate->AddLockID(gameObject().InstanceId());
}

void TweenSetting::RemoveLockID() {
    // OnDestroyed also calls this after a normal completion, so the gate can be asked to remove an
    // id that was already released.
    if (auto* gate = Input::InputManager::Instance()) gate->RemoveLockID(gameObject().InstanceId());
}

// ---------------------------------------------------------------- poses

void TweenSetting::InitObjectForShow() { InitObject(_useShowingTweenType, AnimType::SHOW); }
void TweenSetting::InitObjectForHide() { InitObject(_useHidingTweenType, AnimType::HIDE); }

// Bits outside the set leave their property untouched. Because this also runs at creation, a
// missing component can throw there, before any start.
void TweenSetting::InitObject(TweenType set, AnimType animType) {
    for (int i = 0; i < 4; ++i)
        if (Has(set, kFlags[i])) SetPose(static_cast<Property>(i), GroupOf(static_cast<Property>(i), animType), false);
}

// Applies the from value of one property. The atTweenStart flag matters just for moving a
// RECT_TRAN object.
void TweenSetting::SetPose(Property property, const Group& g, bool atTweenStart) {
    Platform::Transform& tr = transform();
    switch (property) {
        case Property::Move:
            if (CheckedTranType() == TranType::TRAN) {
                tr.SetLocalPosition(g.from);
            } else {
                if (!tr.IsRect())
                    throw std::logic_error("TweenSetting on '" + gameObject().Path() + "': moving a RECT_TRAN object needs a UI rectangle");
                // Sets the from z as well, which the anchored position below cannot carry.
                if (!atTweenStart) tr.SetLocalPosition(g.from);
                // A UI rectangle is placed by its anchored position alone here, so the pre-show
                // pose must set it too to be seen.
                tr.SetAnchoredPosition({g.from.x, g.from.y});
            }
            break;
        case Property::Rotate: tr.SetLocalEulerAngles(g.from); break;
        case Property::Scale: tr.SetLocalScale(g.from); break;
        case Property::Fade: {
            const float alpha = g.from.x;
            if (CheckedTranType() == TranType::TRAN) {
                auto* sprite = gameObject().GetComponent<Platform::SpriteRenderer>();
                if (!sprite) throw std::logic_error("TweenSetting on '" + gameObject().Path() + "': fading a TRAN object needs a SpriteRenderer");
                Extension::SpriteExtension::ChangeColor(*sprite, {}, {}, {}, alpha);
            } else if (_useCanvasGroupForFade) {
                auto* group = gameObject().GetComponent<Platform::CanvasGroup>();
                if (!group) throw std::logic_error("TweenSetting on '" + gameObject().Path() + "': _useCanvasGroupForFade needs a CanvasGroup");
                group->alpha = alpha;
            } else {
                auto* image = gameObject().GetComponent<Platform::Image>();
                if (!image) throw std::logic_error("TweenSetting on '" + gameObject().Path() + "': fading a RECT_TRAN object needs an Image");
                Extension::ImageExtension::ChangeColor(*image, {}, {}, {}, alpha);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- parameters

TranType TweenSetting::CheckedTranType() const {
    // An enum with an int32_t base can hold other numbers, such as 2. Without this check the else
    // branches would treat them as RECT_TRAN.
    if (_useTranType != TranType::TRAN && _useTranType != TranType::RECT_TRAN)
        throw std::out_of_range("_useTranType: " + std::to_string(static_cast<int32_t>(_useTranType)) + " is not a TranType");
    return _useTranType;
}

// Gathers seven fields into one Group so that the rest of the code need not tell showing from
// hiding. The initializers follow the member order of Group; delay and duration share a type, as
// do from and to, so a swap would compile unnoticed.
TweenSetting::Group TweenSetting::GroupOf(Property property, AnimType animType) const {
    const bool show = animType == AnimType::SHOW;
    if (!show && animType != AnimType::HIDE)
        throw std::out_of_range("animType: " + std::to_string(static_cast<int32_t>(animType)) + " is not an AnimType");
    switch (property) {
        case Property::Move:
            return show ? Group{_showingStartDelayForMove, _showingDurationForMove, _showingLoopsForMove, _showingLoopTypeForMove,
                                _showingMoveFromVector3, _showingMoveToVector3, _showingEaseTypeForMove}
                        : Group{_hidingStartDelayForMove, _hidingDurationForMove, _hidingLoopsForMove, _hidingLoopTypeForMove,
                                _hidingMoveFromVector3, _hidingMoveToVector3, _hidingEaseTypeForMove};
        case Property::Rotate:
            return show ? Group{_showingStartDelayForRotate, _showingDurationForRotate, _showingLoopsForRotate, _showingLoopTypeForRotate,
                                _showingRotateFromVector3, _showingRotateToVector3, _showingEaseTypeForRotate}
                        : Group{_hidingStartDelayForRotate, _hidingDurationForRotate, _hidingLoopsForRotate, _hidingLoopTypeForRotate,
                                _hidingRotateFromVector3, _hidingRotateToVector3, _hidingEaseTypeForRotate};
        case Property::Scale:
            return show ? Group{_showingStartDelayForScale, _showingDurationForScale, _showingLoopsForScale, _showingLoopTypeForScale,
                                _showingScaleFromVector3, _showingScaleToVector3, _showingEaseTypeForScale}
                        : Group{_hidingStartDelayForScale, _hidingDurationForScale, _hidingLoopsForScale, _hidingLoopTypeForScale,
                                _hidingScaleFromVector3, _hidingScaleToVector3, _hidingEaseTypeForScale};
        // Alpha travels in x with y and z at 0: fading from 0 to 1 gives {0, 0, 0} and {1, 0, 0}.
        case Property::Fade:
        default:
            return show ? Group{_showingStartDelayForFade, _showingDurationForFade, _showingLoopsForFade, _showingLoopTypeForFade,
                                {_showingFadeFromAlphaValue, 0, 0}, {_showingFadeToAlphaValue, 0, 0}, _showingEaseTypeForFade}
                        : Group{_hidingStartDelayForFade, _hidingDurationForFade, _hidingLoopsForFade, _hidingLoopTypeForFade,
                                {_hidingFadeFromAlphaValue, 0, 0}, {_hidingFadeToAlphaValue, 0, 0}, _hidingEaseTypeForFade};
    }
}

// Returns a reference so that callers can assign through it, as in CompFlag(property) = true.
bool& TweenSetting::CompFlag(Property property) {
    switch (property) {
        case Property::Move: return compMove;
        case Property::Rotate: return compRotate;
        case Property::Scale: return compScale;
        case Property::Fade:
        default: return compFade;
    }
}

// Also a reference: StartSequence stores its new sequence through it.
Platform::Sequence& TweenSetting::SequenceField(Property property) {
    switch (property) {
        case Property::Move: return sequenceForMove;
        case Property::Rotate: return sequenceForRotate;
        case Property::Scale: return sequenceForScale;
        case Property::Fade:
        default: return sequenceForFade;
    }
}

// ---------------------------------------------------------------- authoring copies

Vector3 TweenSetting::CurrentMove() {
    // Reads the same coordinate that a RECT_TRAN move animates: an anchored position of (120, -40)
    // gives {120, -40, 0}. A from value copied this way therefore sets local z to 0 in the pose
    // before showing.
    if (CheckedTranType() == TranType::RECT_TRAN) {
        const Platform::Vector2 p = transform().AnchoredPosition();
        return {p.x, p.y, 0};
    }
    return transform().LocalPosition();
}

// Local angles, matching what SetPose writes back.
Vector3 TweenSetting::CurrentRotate() { return transform().LocalEulerAngles(); }
Vector3 TweenSetting::CurrentScale() { return transform().LocalScale(); }

// Picks the component by the same rule as SetPose, so the value read belongs to the one that will
// be faded.
float TweenSetting::CurrentAlpha() {
    if (CheckedTranType() == TranType::TRAN) {
        if (auto* sprite = gameObject().GetComponent<Platform::SpriteRenderer>()) return sprite->color.a;
    } else if (_useCanvasGroupForFade) {
        if (auto* group = gameObject().GetComponent<Platform::CanvasGroup>()) return group->alpha;
    } else if (auto* image = gameObject().GetComponent<Platform::Image>()) {
        return image->color.a;
    }
    // Reached when the chosen component is missing. The throw comes before the calling setter
    // assigns, so the authored alpha keeps its old value.
    throw std::logic_error("TweenSetting on '" + gameObject().Path() + "': no renderer, canvas group or image to read the alpha of");
}

}  // namespace Quillon::Common::Scripts::Tween
