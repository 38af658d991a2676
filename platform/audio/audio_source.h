// The component through which a scene object sounds: it owns one AudioPlayer made by the audio
// output of the run. Its fields are the authored starting values of that player (clip, output,
// loop, volume, mute, play on enable); at run time game code works on Player().
#pragma once

#include <memory>

#include "platform/audio/audio_player.h"
#include "platform/core/component.h"

namespace Quillon::Platform {

class AudioSource : public Component {
public:
    AudioSource() = default;

    std::shared_ptr<const AudioClip> clip;
    AudioOutput output = AudioOutput::Effects;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;

    // Made from AudioSystem::Current() with the authored values on first use, so other
    // components can set it up while the scene is still being created.
    AudioPlayer& Player();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    std::unique_ptr<AudioPlayer> player_;
};

// Adds the audio component types to the component registry.
void RegisterAudioComponents();

}  // namespace Quillon::Platform
