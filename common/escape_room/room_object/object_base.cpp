/*
 * Turns touches on a room object into writes to the shared state table, and picks the object's
 * sprite and collider setting from that table. OnStart first caches components and registers
 * watchers, then adds pointer listeners if the object can be touched. A click is validated and
 * then runs sound, state change, puzzle, item use and room move in that order, while hold-type
 * objects take a shorter path on press and release. Because watchers answer to state writes, a tap
 * on one object can change others. PushableButton stands apart and only shows a pressed look with
 * a sound.
 */
#include "common/escape_room/room_object/object_base.h"

#include "common/audio/audio_manager.h"
#include "common/escape_room/move/move_handler.h"
#include "common/escape_room/mystery/mystery_base.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/item_panel_manager.h"
#include "common/escape_room/ui/state_conditions.h"
#include "common/extension/pointer_event_extension.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Common::Scripts::EscapeRoom::RoomObject {

namespace {
using Extension::PointerEventExtension;
namespace Log = Platform::Log;
using Platform::EventTriggerType;
using State::StateManager;

// Returned by reference, so that writes go to the table the callbacks are registered on and not to
// a copy.
auto& States() { return StateManager::RequiredInstance().AllStates; }

void PlayOneShot(const std::shared_ptr<const Platform::AudioClip>& clip) {
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->SEPlayOneShot(clip);
}
}  // namespace

void ObjectBase::OnStart() {
    Init();
    // An untouchable object still has its sprite and watchers from Init; it only goes without
    // listeners and this first collider check.
    if (!canTouch) return;
    JudgeValidCollider();
    // Hold-type objects need both edges of the touch, as their state is 1 while pressed and 0
    // after release; the others act once per click.
    if (changeStateType == ChangeStateType::IsChangeInTouch) {
        PointerEventExtension::AddEventListener(gameObject(), EventTriggerType::PointerDown, [this] { OnPointerDown(); });
        PointerEventExtension::AddEventListener(gameObject(), EventTriggerType::PointerUp, [this] { OnPointerUp(); });
    } else {
        PointerEventExtension::AddEventListener(gameObject(), EventTriggerType::PointerClick, [this] { OnPushed(); });
    }
}


void ObjectBase::Init() {
    // Found once: every watched write re-judges, and a view holds many watchers.
    renderer_ = gameObject().GetComponent<Platform::SpriteRenderer>();
    collider_ = gameObject().GetComponent<Platform::BoxCollider2D>();
    LoadSprite();
    auto& states = States();
    if (const size_t watched = observableStates->size() + rejudgeValidColliderStates->size(); watched > 0)
        observingActions.Reserve(watched);
    for (const std::string& name : observableStates)
        observingActions.Add(states.RegistCallback(name, [this](int) { LoadSprite(); }));
    for (const std::string& name : rejudgeValidColliderStates)
        observingActions.Add(states.RegistCallback(name, [this](int) { JudgeValidCollider(); }));
}

void ObjectBase::LoadSprite() {
    Platform::SpriteRenderer* renderer = renderer_.Get();
    const auto& states = States();
    // Order is priority: the first entry whose conditions all hold wins. If entries 0 and 2 both
    // hold, entry 0's sprite is set and 2 is not looked at. If none holds, the present sprite
    // stays.
    for (const SpriteDef& def : setSpriteInfo) {
        if (!Conditions::AllHold(def.stateSets, states)) continue;
        if (renderer) renderer->sprite = def.setSprite;
        return;
    }
}

void ObjectBase::JudgeValidCollider() {
    Platform::BoxCollider2D* collider = collider_.Get();
    if (!collider) return;
    // Without isInvalidCollider the conditions are not evaluated and the collider is simply
    // enabled, even if it was disabled before.
    const bool disable = isInvalidCollider && Conditions::FirstListHolds(*invalidColliderStateSetList, States());
    collider->SetEnabled(!disable);
}

bool ObjectBase::CheckItem() const {
    const auto* panel = UI::MainGame::Item::ItemPanelManager::Instance();
    const std::string selected = panel ? panel->selectedItemName : std::string();
    // One match is enough. An empty list matches nothing, so needItem without names refuses every
    // touch.
    for (const std::string& name : checkSelectedItemNames)
        if (name == selected) return true;
    return false;
}

bool ObjectBase::CheckState() const { return Conditions::AnyListHolds(*checkStateSetListForTouch, States()); }

bool ObjectBase::IsClearMystery() const { return States()[myteryName] == 1; }

// Each check counts only when its flag is set, and the first failure ends the test; an object with
// none of the flags accepts every touch.
bool ObjectBase::IsValidTouch() {
    if (needItem && !CheckItem()) {
        Log::Info("アイテムが足りません");
        return false;
    }
    if (needStateForTouch && !CheckState()) {
        Log::Info("ステートの条件を満たしていません");
        return false;
    }
    if (isRelateMystery && IsClearMystery()) {
        Log::Info("謎を解き終わっています");
        return false;
    }
    return true;
}

void ObjectBase::TryMystery() {
    Platform::GameObject* target = mysteryManageObject.Get();
    // Asked for by interface, so ordered and combination puzzles are driven alike. A missing
    // target and a target without a puzzle give the same error.
    auto* mystery = target ? target->GetComponent<Mystery::MysteryBase::IMysteryBase>() : nullptr;
    if (!mystery) throw std::runtime_error(gameObject().Path() + ": mysteryManageObject carries no puzzle");
    mystery->TryClearMystery(ownState);
}

void ObjectBase::OnPushed() {
    // The script takes over completely: validation, sound, state changes and the rest below are
    // all skipped.
    if (doOverrideOnPushed) {
        world().SendScriptEvent(gameObject(), "OnPushed");
        return;
    }
    Log::Info(gameObject().Name() + ": ObjectBase OnPushed");
    if (!IsValidTouch()) {
        Log::Info("Invalid");
        return;
    }
    if (needTouchSound) PlayOneShot(touchSound);
    // Comes before TryMystery because a combination puzzle is judged on state values and has to
    // see this tap's new one.
    if (isChangeStates) ChangeState(true);
    if (isRelateMystery) TryMystery();
    if (isConsumeItem) {
        auto& states = States();
        for (const std::string& name : consumeItems) {
            Log::Info("consumeItem :" + name);
            // A consumed item is recorded as state 1 under its name. This runs after validation,
            // so a refused touch uses up nothing.
            states[name] = 1;
        }
    }
    if (isMoveRoom) {
        Log::Info(gameObject().Name() + "部屋移動処理を呼び出す");
        auto* handler = gameObject().GetComponent<Move::MoveHandler>();
        // By this point the earlier steps have taken effect; the exception does not undo them.
        if (!handler) throw std::runtime_error(gameObject().Path() + ": isMoveRoom is set but the object has no MoveHandler");
        handler->MoveRoom();
    }
}

void ObjectBase::OnPointerDown() {
    if (!IsValidTouch()) return;
    if (needTouchSound) PlayOneShot(touchSound);
    // This path does not consult isChangeStates, isConsumeItem or isMoveRoom; those belong to
    // OnPushed.
    ChangeState(true);
}

void ObjectBase::OnPointerUp() {
    if (!IsValidTouch()) return;
    ChangeState(false);
    // Tried on release only, so a full press hands the puzzle one token and not two.
    if (isRelateMystery) TryMystery();
}

void ObjectBase::ChangeState(bool isDown) {
    auto& states = States();
    switch (changeStateType) {
        case ChangeStateType::IsChangeInTouch:
            states[ownState] = isDown ? 1 : 0;
            Log::Info("ownState:" + ownState);
            Log::Info("StateManager.Instance.AllStates[ownState]:" + std::to_string(states[ownState]));
            break;
        case ChangeStateType::IsInt: {
            const int current = states[ownState];
            // Counts up and wraps after maxStates, which is itself a valid value: with maxStates 3
            // the taps give 1, 2, 3, 0, four states in all.
            states[ownState] = current == maxStates ? 0 : current + 1;
            break;
        }
        case ChangeStateType::IsBool:
            states[ownState] = afterState;
            break;
    }
    // Applies to every change type. A hold-type object writes the same extra values on press and
    // again on release.
    if (isChangeExtraStates)
        for (const auto& pair : extraChangeStateSets) states[pair.Key()] = pair.Value();
}

// ---------------------------------------------------------------- PushableButton

void PushableButton::OnStart() {
    PointerEventExtension::AddEventListener(gameObject(), EventTriggerType::PointerDown, [this] {
        if (auto* renderer = gameObject().GetComponent<Platform::SpriteRenderer>()) renderer->SetEnabled(true);
        PlayOneShot(pushedAudioClip);
    });
    PointerEventExtension::AddEventListener(gameObject(), EventTriggerType::PointerUp, [this] {
        if (auto* renderer = gameObject().GetComponent<Platform::SpriteRenderer>()) renderer->SetEnabled(false);
    });
    // Hidden from the start whatever the content says, as the renderer is only the pressed look,
    // shown between pointer down and up.
    if (auto* renderer = gameObject().GetComponent<Platform::SpriteRenderer>()) renderer->SetEnabled(false);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::RoomObject
