// The one audio service of the app: a persistent singleton owning the music player and the
// effect player, restoring both volumes from the save store when it starts and offering play,
// stop, pause, mute and volume operations to every other part of the game and to room scripts.
#pragma once

#include <memory>
#include <string>

#include "common/tool/singleton_component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object_ref.h"

namespace Quillon::Common::Scripts::Audio {

class AudioManager : public Tool::SingletonComponent<AudioManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.Audio.AudioManager";

    using Clip = std::shared_ptr<const Platform::AudioClip>;

    // Authored on the manager's object: the music player and the effect player.
    Platform::ComponentRef<Platform::AudioSource> BGMSource;
    Platform::ComponentRef<Platform::AudioSource> SESource;

    // Music by built-in resource name ("Audio/BGM/" + name) or by clip.
    void BGMLoadAndPlay(const std::string& bgmName);
    void BGMLoadAndPlay(Clip bgmClip);
    void BGMPlay();
    void BGMStop();
    void BGMPause();
    void BGMUnPause();
    bool IsPlayBGM() const;
    void BGMMute();
    void BGMUnMute();
    float GetBGMVolume() const;
    // Applies and saves under "BGMVolume".
    void BGMVolumeChange(float newVolume);

    // Effects by built-in resource name ("Audio/SE/" + name) or by clip. SEPlay never cuts off a
    // sounding effect, SEOverPlay always restarts the effect player, SEPlayOneShot layers.
    void SEPlay(const std::string& seName);
    void SEPlay(const Clip& clip);
    void SEOverPlay(const std::string& seName);
    void SEOverPlay(const Clip& clip);
    void SEPlayOneShot(const std::string& seName);
    void SEPlayOneShot(const Clip& clip);
    void SEStop();
    void SEMute();
    void SEUnMute();
    float GetSEVolume() const;
    // Applies and saves under "SEVolume".
    void SEVolumeChange(float newVolume);

    // Mutes (or unmutes) the effect player, then the music player. Never saved.
    void ChangeMuteMode(bool toMute);
    bool IsMuting() const { return isMuting_; }
    // Changes only the flag, not the players.
    void SetIsMuting(bool muting) { isMuting_ = muting; }

protected:
    void OnCreated() override { CreateDontDestroyOnLoad(); }
    void OnStart() override;

private:
    Platform::AudioPlayer& Bgm() const;
    Platform::AudioPlayer& Se() const;
    Clip LoadResource(const std::string& path) const;

    bool isMuting_ = false;
};

// Adds the audio service to the component registry.
void RegisterAudioServiceComponents();

}  // namespace Quillon::Common::Scripts::Audio
