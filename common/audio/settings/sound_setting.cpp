/*
 * Connects the sound settings controls to the audio service. SoundSetting loads both sliders from
 * the service and then subscribes: music follows value changes directly, while effects wait for
 * the pointer release that SliderHelper publishes through releaseSubject. The open and close
 * buttons hand their clicks to the shared dialog patterns. SoundButton flips the service's mute
 * state and redraws its image from it, so the service, not the button, holds the state.
 */
#include "common/audio/settings/sound_setting.h"

#include <stdexcept>

#include "common/audio/audio_manager.h"
#include "common/ui/button_builder.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/pointer_event_trigger.h"

using Quillon::Common::Scripts::Audio::AudioManager;
namespace Patterns = Quillon::Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;
namespace Platform = Quillon::Platform;

namespace {
// For callers that cannot work without the service: it throws when there is no instance. ShowState
// asks Instance() directly because it can do without one.
AudioManager& Audio() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) throw std::logic_error("the sound settings need the audio service");
    return *audio;
}
}  // namespace

// ---------------------------------------------------------------- SoundSetting

void SoundSetting::OnStart() {
    Platform::Slider* bgm = bgmSlider.Get();
    Platform::Slider* se = seSlider.Get();
    if (!bgm || !se) throw std::logic_error("SoundSetting on " + gameObject().Path() + " needs bgmSlider and seSlider");
    // The helper is looked up on the slider's own object, not on the panel, because the release is
    // reported from there.
    auto* helper = se->gameObject().GetComponent<SliderHelper>();
    if (!helper) throw std::logic_error("SoundSetting on " + gameObject().Path() + ": the seSlider object has no SliderHelper");
    // The sliders take the current volumes before anything listens, so opening the panel
    // neither saves nor plays.
    bgm->SetValue(Audio().GetBGMVolume());
    se->SetValue(Audio().GetSEVolume());
    // AddTo ties the subscription to this component, as the lambda holds a bare this that must not
    // be called once the component is gone.
    bgm->OnValueChanged().Subscribe([this](float volume) { ChangeBGMVolume(volume); }).AddTo(*this);
    helper->releaseSubject.Subscribe([this](float volume) { ChangeSEVolume(volume); }).AddTo(*this);
}

void SoundSetting::ChangeBGMVolume(float volume) { Audio().BGMVolumeChange(volume); }

void SoundSetting::ChangeSEVolume(float volume) {
    // The volume is set before the sample plays, so the preview is heard at the new level. It is
    // layered as a one-shot and does not cut off a sounding effect.
    Audio().SEVolumeChange(volume);
    Audio().SEPlayOneShot(sampleSe);
}

// ---------------------------------------------------------------- SliderHelper

void SliderHelper::OnCreated() {
    // The trigger's callback captures this reference rather than this, so it can find out that the
    // helper no longer exists.
    const Platform::Ref<SliderHelper> self(this);
    auto* trigger = gameObject().GetComponent<Platform::PointerEventTrigger>();
    // An existing trigger is reused, and the new entry is appended to its list, so entries already
    // there keep working.
    if (!trigger) trigger = &gameObject().AddComponent<Platform::PointerEventTrigger>();
    trigger->triggers.push_back({Platform::EventTriggerType::PointerUp, [self](const Platform::PointerEventData&) {
                                     SliderHelper* helper = self.Get();
                                     // A disabled or inactive helper publishes nothing, even
                                     // though its entry stays in the trigger's list.
                                     if (!helper || !helper->IsActiveAndEnabled()) return;
                                     const auto* slider = helper->gameObject().GetComponent<Platform::Slider>();
                                     if (slider) helper->releaseSubject.OnNext(slider->Value());
                                 }});
}

// ---------------------------------------------------------------- buttons

void OpenSoundSettingButton::OnStart() {
    Platform::Log::Info("サウンド設定");
    // The base start runs before the click listener is added; the other buttons here keep the same
    // order.
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::Open(world(), soundSettingPrefab); });
}

void CloseSoundPanelButton::OnStart() {
    ButtonBase::OnStart();
    AddClickListener([this] { Patterns::HideRoot(gameObject()); });
}

namespace Quillon::Common::Scripts::Audio {

void SoundButton::OnStart() {
    ButtonBase::OnStart();
    // Draws the icon once at start, so it matches a mute state set before this button appeared.
    ShowState();
    AddClickListener([this] { SwitchMute(); });
}

void SoundButton::SwitchMute() {
    // The leading :: is needed: inside this namespace a plain Audio names the namespace itself,
    // not the helper function above.
    AudioManager& audio = ::Audio();
    audio.ChangeMuteMode(!audio.IsMuting());
    ShowState();
}

void SoundButton::ShowState() {
    Platform::Image* image = soundImage.Get();
    if (!image) throw std::logic_error("SoundButton on " + gameObject().Path() + " has no soundImage");
    const AudioManager* audio = AudioManager::Instance();
    // Without an audio service the condition is false and the button shows unMuteSprite;
    // muteSprite needs both a service and IsMuting() true.
    image->sprite = audio && audio->IsMuting() ? muteSprite : unMuteSprite;
}

void RegisterSoundSettingComponents() {
    using Platform::ComponentBuilder;
    using EscapeRoom::UI::Base::ButtonBuilder;
    // The sliders' component names carry no namespace because these classes are declared at global
    // scope; SoundButton, declared inside one, is registered with its full path.
    ComponentBuilder<SoundSetting>("SoundSetting", "SoundSetting")
        .Field("bgmSlider", &SoundSetting::bgmSlider)
        .Field("seSlider", &SoundSetting::seSlider)
        .Field("sampleSe", &SoundSetting::sampleSe)
        .Register();
    ComponentBuilder<SliderHelper>("SliderHelper", "SliderHelper").Register();
    ButtonBuilder<OpenSoundSettingButton>("OpenSoundSettingButton", "OpenSoundSettingButton")
        .Field("soundSettingPrefab", &OpenSoundSettingButton::soundSettingPrefab)
        .Register();
    ButtonBuilder<CloseSoundPanelButton>("CloseSoundPanelButton", "CloseSoundPanelButton").Register();
    ButtonBuilder<SoundButton>("SoundButton", "Quillon.Common.Scripts.Audio.SoundButton")
        .Field("soundImage", &SoundButton::soundImage)
        .Field("unMuteSprite", &SoundButton::unMuteSprite)
        .Field("muteSprite", &SoundButton::muteSprite)
        .Register();
}

}  // namespace Quillon::Common::Scripts::Audio
