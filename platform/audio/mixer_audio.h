// The audio output of the desktop build on SDL2_mixer: a music player's own clip streams on the
// mixer's single music stream, an effect player's own clip and every one-shot take a mixer channel
// each (channels are added as sounds overlap, up to a cap).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_player.h"

namespace Quillon::Platform {

class MixerAudio : public AudioSystem {
public:
    // Opens the default audio device; nothing (and the reason in `error`) when there is none.
    static std::unique_ptr<MixerAudio> Open(std::string& error);
    ~MixerAudio() override;

    std::unique_ptr<AudioPlayer> CreatePlayer(AudioOutput output) override;
    void SetSuspended(bool suspended) override;
    bool IsSuspended() const override;

    struct Impl;

private:
    explicit MixerAudio(std::shared_ptr<Impl> impl);
    // Players hold it weakly, so a player that outlives the device falls silent instead of
    // touching a closed mixer.
    std::shared_ptr<Impl> impl_;
};

}  // namespace Quillon::Platform
