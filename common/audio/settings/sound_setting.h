// The sound settings panel: two volume sliders bound to the audio service, the release report of
// the effect slider, the buttons that open and close the panel, and the one-tap mute toggle.
#pragma once

#include <memory>

#include "common/ui/button_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"
#include "platform/core/stream.h"
#include "platform/scene2d/components2d.h"
#include "platform/ui/slider.h"

// Binds the panel's sliders: the music volume follows its slider while it is dragged, the effect
// volume changes only when the effect slider is released, with a preview of the new volume.
class SoundSetting : public Quillon::Platform::Component {
public:
    Quillon::Platform::ComponentRef<Quillon::Platform::Slider> bgmSlider;
    Quillon::Platform::ComponentRef<Quillon::Platform::Slider> seSlider;  // its object carries a SliderHelper
    std::shared_ptr<const Quillon::Platform::AudioClip> sampleSe;

    void ChangeBGMVolume(float volume);
    void ChangeSEVolume(float volume);

protected:
    void OnStart() override;
};

// Reports the slider's value on each release of the pointer that pressed the slider.
class SliderHelper : public Quillon::Platform::Component {
public:
    SliderHelper() = default;

    Quillon::Platform::Subject<float> releaseSubject;

protected:
    void OnCreated() override;
};

// Opens the settings panel (pattern O).
class OpenSoundSettingButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Quillon::Platform::AssetRef<Quillon::Platform::Template> soundSettingPrefab;

protected:
    void OnStart() override;
};

// Closes the settings panel it sits in (pattern H).
class CloseSoundPanelButton : public Quillon::Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

namespace Quillon::Common::Scripts::Audio {

// Toggles mute; its image shows the current state.
class SoundButton : public EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::ComponentRef<Platform::Image> soundImage;
    std::shared_ptr<const Platform::Sprite> unMuteSprite;
    std::shared_ptr<const Platform::Sprite> muteSprite;

    void SwitchMute();

protected:
    void OnStart() override;

private:
    void ShowState();
};

// Adds the sound settings panel's components to the component registry.
void RegisterSoundSettingComponents();

}  // namespace Quillon::Common::Scripts::Audio
