// The base of every pressable element: on each click a one-shot press sound and, if authored, a
// squash-and-stretch punch during which the input gate holds the button's lock. Derived buttons
// run the base set-up first and then add their own click action, so the feedback always starts
// before the action, within the same click.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Base {

enum class ButtonDefaultAnimType : int32_t { NONE = 0, PUNCH1 = 1 };

class ButtonBase : public Platform::Component {
public:
    std::shared_ptr<const Platform::AudioClip> targetClip;
    ButtonDefaultAnimType _defaultAnimType = ButtonDefaultAnimType::NONE;

    // The input gate's lock under the instance id of the button's own object.
    void RegisterLockID();
    void RemoveLockID();
    void PunchAnim1();

protected:
    // The base set-up: the press listener for clicks. Derived buttons call it first.
    void OnStart() override;
    void OnDestroyed() override { RemoveLockID(); }

    // Appends a click action after the press listener.
    void AddClickListener(std::function<void()> action);

private:
    void OnPress();
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Base
