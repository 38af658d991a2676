/*
 * Plays music and effects through two separate audio players. Each operation looks its player up
 * again through Bgm() or Se(), and calls that take a name first turn it into a clip with
 * LoadResource. Volumes travel both ways: a change goes to the player and then to the save store,
 * and OnStart feeds the stored values back through the same two methods. Mute is held in the
 * players and mirrored in isMuting_, which ChangeMuteMode sets together with them.
 */
#include "common/audio/audio_manager.h"

#include <stdexcept>

#include "common/constants/constants.h"
#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::Audio {

// Throws instead of returning null, so the methods below use the result unchecked; the message
// gives the object's path to show which one lacks its source.
Platform::AudioPlayer& AudioManager::Bgm() const {
    if (Platform::AudioSource* s = BGMSource.Get()) return s->Player();
    throw std::logic_error("AudioManager on " + gameObject().Path() + " has no BGMSource");
}

Platform::AudioPlayer& AudioManager::Se() const {
    if (Platform::AudioSource* s = SESource.Get()) return s->Player();
    throw std::logic_error("AudioManager on " + gameObject().Path() + " has no SESource");
}

// Gives null when the world has no content source. SEPlayOneShot by name relies on its clip
// overload to drop such a null.
AudioManager::Clip AudioManager::LoadResource(const std::string& path) const {
    Platform::ContentSource* content = world().Content();
    return content ? Platform::LoadAudioResource(*content, path) : nullptr;
}

// Each volume is applied and saved back, so after the first start both keys exist.
void AudioManager::OnStart() {
    const Platform::SaveStore& save = Platform::SaveStore::Current();
    // With nothing saved yet, music starts at 0.6 and effects at 0.9.
    BGMVolumeChange(save.Load<float>(Constants::BGM_VOLUME, Constants::INIT_BGM_VOLUME));
    SEVolumeChange(save.Load<float>(Constants::SE_VOLUME, Constants::INIT_SE_VOLUME));
}

// ---------------------------------------------------------------- music

void AudioManager::BGMLoadAndPlay(const std::string& bgmName) {
    BGMLoadAndPlay(LoadResource(Platform::kMusicResourcePrefix + bgmName));
}

void AudioManager::BGMLoadAndPlay(Clip bgmClip) {
    Platform::AudioPlayer& bgm = Bgm();
    bgm.Stop();  // from the beginning, even when the same clip was paused
    bgm.SetClip(std::move(bgmClip));
    bgm.Play();
}

void AudioManager::BGMPlay() {
    Platform::Log::Info("BGMPlay");
    Bgm().Play();
}

void AudioManager::BGMStop() { Bgm().Stop(); }

void AudioManager::BGMPause() {
    Platform::Log::Info("BGMPause");
    Bgm().Pause();
}

void AudioManager::BGMUnPause() { Bgm().UnPause(); }
bool AudioManager::IsPlayBGM() const { return Bgm().IsPlaying(); }
void AudioManager::BGMMute() { Bgm().SetMute(true); }
void AudioManager::BGMUnMute() { Bgm().SetMute(false); }
float AudioManager::GetBGMVolume() const { return Bgm().Volume(); }

void AudioManager::BGMVolumeChange(float newVolume) {
    // The player comes first: if BGMSource is missing, Bgm() throws and nothing is saved.
    Bgm().SetVolume(newVolume);
    Platform::SaveStore::Current().Save<float>(Constants::BGM_VOLUME, newVolume);
}

// ---------------------------------------------------------------- effects

void AudioManager::SEPlay(const std::string& seName) {
    Platform::AudioPlayer& se = Se();
    // Tested before the lookup, so a request made while an effect sounds loads nothing; it is
    // dropped, not queued.
    if (se.IsPlaying()) return;
    se.SetClip(LoadResource(Platform::kEffectResourcePrefix + seName));
    se.Play();
}

void AudioManager::SEPlay(const Clip& clip) {
    // A null clip returns before the player is touched, leaving its current clip in place.
    if (!clip) return;
    Platform::AudioPlayer& se = Se();
    if (se.IsPlaying()) return;
    se.SetClip(clip);
    se.Play();
}

void AudioManager::SEOverPlay(const std::string& seName) {
    Platform::AudioPlayer& se = Se();
    // Unlike SEPlay there is no IsPlaying test, so the new clip replaces whatever is sounding.
    se.SetClip(LoadResource(Platform::kEffectResourcePrefix + seName));
    se.Play();
}

void AudioManager::SEOverPlay(const Clip& clip) {
    if (!clip) return;
    Platform::AudioPlayer& se = Se();
    se.SetClip(clip);
    se.Play();
}

void AudioManager::SEPlayOneShot(const std::string& seName) {
    SEPlayOneShot(LoadResource(Platform::kEffectResourcePrefix + seName));
}

void AudioManager::SEPlayOneShot(const Clip& clip) {
    if (!clip) return;
    Se().PlayOneShot(clip);
}

void AudioManager::SEStop() { Se().Stop(); }
// Muting a single player leaves isMuting_ alone, so IsMuting() reports only what ChangeMuteMode or
// SetIsMuting last set.
void AudioManager::SEMute() { Se().SetMute(true); }
void AudioManager::SEUnMute() { Se().SetMute(false); }
float AudioManager::GetSEVolume() const { return Se().Volume(); }

void AudioManager::SEVolumeChange(float newVolume) {
    Se().SetVolume(newVolume);
    Platform::SaveStore::Current().Save<float>(Constants::SE_VOLUME, newVolume);
}

// Sets a given state rather than toggling, so repeating a call changes nothing; SoundButton
// toggles by passing the opposite of IsMuting().
void AudioManager::ChangeMuteMode(bool toMute) {
    isMuting_ = toMute;
    if (toMute) {
        SEMute();
        BGMMute();
    } else {
        SEUnMute();
        BGMUnMute();
    }
}

void RegisterAudioServiceComponents() {
    Platform::ComponentBuilder<AudioManager>("AudioManager", AudioManager::kFullTypeName)
        .Field("BGMSource", &AudioManager::BGMSource)
        .Field("SESource", &AudioManager::SESource)
        .Register();
}

}  // namespace Quillon::Common::Scripts::Audio
