#include "platform/audio/audio_source.h"

#include "platform/content/field_codec.h"

namespace Quillon::Platform {

// A copy (an instantiated template) starts from the authored values with a player of its own.
AudioPlayer& AudioSource::Player() {
    if (!player_) {
        player_ = AudioSystem::Current().CreatePlayer(output);
        player_->SetClip(clip);
        player_->SetLoop(loop);
        player_->SetVolume(volume);
        player_->SetMute(mute);
    }
    return *player_;
}

void AudioSource::OnEnabled() {
    if (playOnAwake) Player().Play();
}

// A disabled or inactive source falls silent, as it would on a device.
void AudioSource::OnDisabled() {
    if (player_) player_->Stop();
}

void AudioSource::OnDestroyed() { player_.reset(); }

template <>
struct EnumNames<AudioOutput> {
    static constexpr std::pair<AudioOutput, const char*> values[] = {{AudioOutput::Effects, "Effects"},
                                                                     {AudioOutput::Music, "Music"}};
};

void RegisterAudioComponents() {
    ComponentBuilder<AudioSource>("AudioSource", "Quillon.Platform.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("output", &AudioSource::output)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Register();
}

}  // namespace Quillon::Platform
