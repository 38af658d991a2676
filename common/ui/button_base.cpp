/*
 * Gives a button its press feedback: a click plays the sound, then may start a scale punch that
 * holds an input lock until its sequence completes. Derived buttons add their actions through the
 * same listener call, so those get the same liveness check. The lock is keyed by the object's
 * instance id, so the completion callback and the destruction hook release the same entry.
 */
#include "common/ui/button_base.h"

#include <stdexcept>
#include <string>

#include "common/audio/audio_manager.h"
#include "common/extension/pointer_event_extension.h"
#include "common/input/input_manager.h"
#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Base {

using Extension::PointerEventExtension;
using Input::InputManager;

void ButtonBase::OnStart() {
    AddClickListener([this] { OnPress(); });
}

void ButtonBase::AddClickListener(std::function<void()> action) {
    // The listener lives on the object's pointer-event component, which may outlive this
    // component; the checked handle keeps a removed button's actions from running.
    const Platform::Ref<ButtonBase> self(this);
    PointerEventExtension::AddEventListener(gameObject(), Platform::EventTriggerType::PointerClick, [self, action = std::move(action)] {
        if (self) action();
    });
}

void ButtonBase::OnPress() {
    // Played before the switch, so NONE still gives a sound.
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->SEPlayOneShot(targetClip);
    switch (_defaultAnimType) {
        case ButtonDefaultAnimType::NONE:
            return;
        case ButtonDefaultAnimType::PUNCH1:
            PunchAnim1();
            return;
    }
    // Both enumerators return above, so only a number outside the enum, such as 2, gets here.
    throw std::out_of_range("_defaultAnimType: " + std::to_string(static_cast<int32_t>(_defaultAnimType)) + " is not a ButtonDefaultAnimType");
}

void ButtonBase::RegisterLockID() {
    if (InputManager* input = InputManager::Instance()) input->AddLockID(gameObject().InstanceId());
}

void ButtonBase::RemoveLockID() {
    if (InputManager* input = InputManager::Instance()) input->RemoveLockID(gameObject().InstanceId());
}

void ButtonBase::PunchAnim1() {
    RegisterLockID();
    const Platform::Ref<ButtonBase> self(this);
    Platform::Sequence sequence(world());
    sequence.Append(Platform::Tweens::PunchScale(transform(), {-0.1f, 0.2f, 0}, 0.3f, 12, 1));
    sequence.SetLink(gameObject());
    // The button can be destroyed before the punch ends; the handle is then empty, and OnDestroyed
    // has already released the lock.
    sequence.OnComplete([self] {
        if (ButtonBase* button = self.Get()) button->RemoveLockID();
    });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Base
