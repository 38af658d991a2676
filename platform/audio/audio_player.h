// The audio output of the engine: an AudioSystem (the SDL2_mixer device of the desktop build, or
// the headless one of tests and headless runs) makes AudioPlayers. A player sounds one clip of its
// own (music on the music stream, effects on a mixer channel) plus any number of overlapping
// one-shot clips, with one volume and one mute flag over all of them.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/run_service.h"

namespace Quillon::Platform {

// Where a player's own clip sounds: the single music stream or the effect channels.
enum class AudioOutput { Effects = 0, Music = 1 };

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Changing the clip stops what the player's own clip was playing; one-shots sound on.
    virtual void SetClip(std::shared_ptr<const AudioClip> clip) = 0;
    virtual const std::shared_ptr<const AudioClip>& Clip() const = 0;

    // Resumes a paused clip; otherwise starts the clip from its beginning (restarting it if it
    // was playing). Without a clip nothing plays.
    virtual void Play() = 0;
    // Stops the clip and every one-shot of this player.
    virtual void Stop() = 0;
    // Pause holds the clip and the one-shots where they are; UnPause continues them. Each does
    // nothing when there is nothing to pause or resume.
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    // Whether the player's own clip is sounding now (not paused, not finished); one-shots do not
    // count.
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;

    // Plays `clip` once over everything else this player sounds; `volumeScale` multiplies the
    // player's volume for this shot. Nothing happens for an absent clip.
    virtual void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1) = 0;
    // The clips sounding now: the player's own clip while it plays, then the one-shots in the
    // order they were started.
    virtual std::vector<std::shared_ptr<const AudioClip>> SoundingClips() const = 0;

    // 0 to 1; values outside are clamped.
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() const = 0;
    // A muted player plays on silently.
    virtual void SetMute(bool mute) = 0;
    virtual bool Mute() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;
};

class AudioSystem : public RunService<AudioSystem> {
public:
    static constexpr const char* kNoCurrent = "no audio output is set up";
    AudioSystem() = default;
    virtual ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Current() is the audio output of the run (installed by the run that owns it,
    // platform/host/run_builder.h); it throws std::logic_error while there is none.

    virtual std::unique_ptr<AudioPlayer> CreatePlayer(AudioOutput output) = 0;
    // While the application is paused (in the background) every player is held silent; players
    // that were paused by the game stay paused when it comes back.
    virtual void SetSuspended(bool suspended) = 0;
    virtual bool IsSuspended() const = 0;
};

inline float ClampVolume(float volume) { return volume < 0 ? 0 : (volume > 1 ? 1 : volume); }

}  // namespace Quillon::Platform
