// The audio output without a sound device: players keep their clips, positions and playing state
// on the world's frame clock, so a clip "finishes" after its length in frame time. Tests and
// headless runs use it, and the desktop build falls back to it when no audio device opens.
#pragma once

#include <functional>

#include "platform/audio/audio_player.h"

namespace Quillon::Platform {

class World;

class HeadlessAudio : public AudioSystem {
public:
    // Time comes from `world`'s frame clock.
    explicit HeadlessAudio(const World& world);
    // Time comes from `clock` (seconds, never decreasing).
    explicit HeadlessAudio(std::function<double()> clock);

    std::unique_ptr<AudioPlayer> CreatePlayer(AudioOutput output) override;
    void SetSuspended(bool suspended) override;
    bool IsSuspended() const override { return suspended_; }

    // Clock time less the time spent suspended: what the players' positions advance with.
    double AudioTime() const;

private:
    std::function<double()> clock_;
    bool suspended_ = false;
    double suspendedAt_ = 0;
    double suspendedTotal_ = 0;
};

class HeadlessAudioPlayer : public AudioPlayer {
public:
    HeadlessAudioPlayer(const HeadlessAudio& system, AudioOutput output) : system_(system), output_(output) {}

    void SetClip(std::shared_ptr<const AudioClip> clip) override;
    const std::shared_ptr<const AudioClip>& Clip() const override { return clip_; }
    void Play() override;
    void Stop() override;
    void Pause() override;
    void UnPause() override;
    bool IsPlaying() const override;
    bool IsPaused() const override { return paused_; }
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1) override;
    std::vector<std::shared_ptr<const AudioClip>> SoundingClips() const override;
    void SetVolume(float volume) override { volume_ = ClampVolume(volume); }
    float Volume() const override { return volume_; }
    void SetMute(bool mute) override { mute_ = mute; }
    bool Mute() const override { return mute_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }

    AudioOutput Output() const { return output_; }
    // Seconds into the clip (wrapped for a looping clip); 0 when stopped.
    double Position() const;
    // How many times the clip was started from its beginning.
    int StartCount() const { return startCount_; }

private:
    struct Shot {
        std::shared_ptr<const AudioClip> clip;
        double startedAt;  // on the player's clock
    };
    double Now() const;  // audio time, frozen while this player is paused
    double Elapsed() const;
    void Prune() const;

    const HeadlessAudio& system_;
    AudioOutput output_;
    std::shared_ptr<const AudioClip> clip_;
    bool started_ = false;  // Play ran and no Stop or clip change since
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    double pausedTotal_ = 0;
    mutable std::vector<Shot> shots_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    int startCount_ = 0;
};

}  // namespace Quillon::Platform
