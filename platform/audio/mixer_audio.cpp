/*
 * Plays sounds through SDL2_mixer, with the device state in one shared Impl that the players reach
 * through weak pointers. Play and PlayOneShot get the decoded sound from the Impl's per-clip
 * caches, then either take the single music stream or have Start place the sound on a free
 * channel. Start returns a channel number with a serial, and the player checks that pair with
 * IsLive before it touches the channel again. Suspension is kept in the Impl and the game's pause
 * in each player; a sound runs only when neither holds it.
 */
#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/audio/mixer_library.h"
#include "platform/core/log.h"

namespace Quillon::Platform {

namespace {

constexpr int kInitialChannels = 16;
// FreeChannel doubles the count when all channels are busy, 16, 32, 64, 128, and stops there.
constexpr int kMaxChannels = 128;

class MixerPlayer;

// A sound on one mixer channel. The serial tells it apart from a later sound that reuses the
// channel after this one finished.
struct Voice {
    int channel = -1;
    uint64_t serial = 0;
};

// The clamp comes after any shot scale is multiplied in, then the result is rounded to the mixer's
// range of 0 to 128. A volume of 0.7 gives 89.6 and so 90; 0.8 scaled by 2 arrives as 1.6 and
// gives 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

}  // namespace

struct MixerAudio::Impl {
    // The last sound started on a channel. The entry is not cleared when the sound ends, so it
    // means something only together with Mix_Playing.
    struct ChannelUse {
        uint64_t serial = 0;
        const MixerPlayer* owner = nullptr;
    };
    // The weak pointer shows when a clip is gone without keeping it alive. The cache owns data,
    // which Decode or ~Impl frees.
    template <class T>
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        T* data = nullptr;
    };

    // Indexed by mixer channel number, so its size must match the count given to
    // Mix_AllocateChannels.
    std::vector<ChannelUse> channels;
    // Incremented before use: the first sound gets 1, and 0 stays the mark of a channel not used
    // yet.
    uint64_t nextSerial = 0;
    std::map<const AudioClip*, Cached<Mix_Chunk>> chunks;
    std::map<const AudioClip*, Cached<Mix_Music>> music;
    // The player that last started the music stream. When another music player starts, it takes
    // this over and the earlier one no longer counts as playing.
    const MixerPlayer* musicOwner = nullptr;
    bool suspended = false;

    // Sounds are halted before their data is freed, and the data is freed while the mixer is still
    // open.
    ~Impl() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [clip, c] : chunks) Mix_FreeChunk(c.data);
        for (auto& [clip, m] : music) Mix_FreeMusic(m.data);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Decoded sounds are kept per clip while the clip is alive; those of clips nobody holds any
    // more are freed when the next one is decoded (a clip that is sounding is always held).
    template <class T, class Load, class Free>
    T* Decode(std::map<const AudioClip*, Cached<T>>& cache, const std::shared_ptr<const AudioClip>& clip, Load load, Free free) {
        // A new clip can be allocated at the address of a dead one, so a matching key counts only
        // while its weak pointer is alive. An expired match is swept out below and the file is
        // loaded afresh.
        if (auto it = cache.find(clip.get()); it != cache.end() && !it->second.clip.expired()) return it->second.data;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.clip.expired()) {
                free(it->second.data);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
        T* data = load(clip->file.string().c_str());
        // A failure is not cached, so a later attempt to play the clip tries the file again.
        if (!data) {
            Log::Warning("audio: " + clip->file.string() + " could not be decoded: " + Mix_GetError());
            return nullptr;
        }
        cache[clip.get()] = {clip, data};
        return data;
    }
    Mix_Chunk* Chunk(const std::shared_ptr<const AudioClip>& clip) { return Decode(chunks, clip, Mix_LoadWAV, Mix_FreeChunk); }
    Mix_Music* Music(const std::shared_ptr<const AudioClip>& clip) { return Decode(music, clip, Mix_LoadMUS, Mix_FreeMusic); }

    // Mix_Playing also reports paused channels as playing, so held sounds keep theirs. When all
    // are taken, the old size is the index of the first added channel: growing from 16 to 32
    // returns 16.
    std::optional<int> FreeChannel() {
        for (int c = 0; c < static_cast<int>(channels.size()); ++c)
            if (!Mix_Playing(c)) return c;
        if (channels.size() >= kMaxChannels) return std::nullopt;
        const int first = static_cast<int>(channels.size());
        channels.resize(std::min<size_t>(channels.size() * 2, kMaxChannels));
        Mix_AllocateChannels(static_cast<int>(channels.size()));
        return first;
    }

    std::optional<Voice> Start(const MixerPlayer* owner, Mix_Chunk* chunk, bool loop, int volume, bool startPaused) {
        const std::optional<int> channel = FreeChannel();
        if (!channel) {
            Log::Warning("audio: all " + std::to_string(kMaxChannels) + " mixer channels are sounding; a sound was dropped");
            return std::nullopt;
        }
        // A channel keeps the volume of its previous sound, so the level is set before the new one
        // starts.
        Mix_Volume(*channel, volume);
        // The argument counts extra repeats: 0 plays once and -1 repeats without end.
        if (Mix_PlayChannel(*channel, chunk, loop ? -1 : 0) < 0) {
            Log::Warning(std::string("audio: a sound could not be played: ") + Mix_GetError());
            return std::nullopt;
        }
        // The sound still takes its channel but is held at once; UnPause or SetSuspended lets it
        // go later.
        if (startPaused || suspended) Mix_Pause(*channel);
        channels[*channel] = {++nextSerial, owner};
        return Voice{*channel, nextSerial};
    }

    // A voice with channel 3 and serial 7 is dead once channel 3 is given serial 8, even though
    // something sounds there. A paused voice is still live.
    bool IsLive(const Voice& v) const {
        return v.channel >= 0 && v.channel < static_cast<int>(channels.size()) && channels[v.channel].serial == v.serial &&
               Mix_Playing(v.channel);
    }
};

namespace {

class MixerPlayer : public AudioPlayer {
public:
    MixerPlayer(std::weak_ptr<MixerAudio::Impl> impl, AudioOutput output) : impl_(std::move(impl)), output_(output) {}
    // Owner pointers also remain on channels whose sounds have ended. They are cleared because
    // SetSuspended calls through them.
    ~MixerPlayer() override {
        Stop();
        if (auto m = impl_.lock()) {
            for (auto& use : m->channels)
                if (use.owner == this) use.owner = nullptr;
        }
    }

    void SetClip(std::shared_ptr<const AudioClip> clip) override {
        if (clip == clip_) return;
        // Halts before letting go of the old clip: once nobody holds it, the next Decode may free
        // the data that was playing.
        StopOwn();
        clip_ = std::move(clip);
    }
    const std::shared_ptr<const AudioClip>& Clip() const override { return clip_; }

    void Play() override {
        // Lifting the pause also continues held one-shots. If the own clip is not live, as when
        // only a one-shot was held, it then starts from its beginning.
        if (paused_) {
            UnPause();
            if (OwnLive()) return;
        }
        StopOwn();
        auto m = impl_.lock();
        if (!m || !clip_) return;
        if (output_ == AudioOutput::Music) {
            Mix_Music* music = m->Music(clip_);
            if (!music) return;
            Mix_VolumeMusic(EffectiveVolume(1));
            if (Mix_PlayMusic(music, loop_ ? -1 : 0) < 0) {
                Log::Warning(std::string("audio: music could not be played: ") + Mix_GetError());
                return;
            }
            // Music begun during suspension is held until SetSuspended resumes it through
            // musicOwner.
            if (m->suspended) Mix_PauseMusic();
            m->musicOwner = this;
            started_ = true;
        } else if (Mix_Chunk* chunk = m->Chunk(clip_)) {
            own_ = m->Start(this, chunk, loop_, EffectiveVolume(1), false);
            started_ = own_.has_value();
        }
    }

    void Stop() override {
        StopOwn();
        if (auto m = impl_.lock())
            for (const Shot& s : shots_)
                if (m->IsLive(s.voice)) Mix_HaltChannel(s.voice.channel);
        shots_.clear();
        // Without this, one-shots played after Stop would start held.
        paused_ = false;
    }

    void Pause() override {
        auto m = impl_.lock();
        // An idle player does not become paused. During suspension the flag is still set, and it
        // keeps SetSuspended from resuming this player.
        if (!m || paused_ || (!OwnLive() && LiveShots().empty())) return;
        paused_ = true;
        ForEachLiveChannel([](int c) { Mix_Pause(c); });
        if (OwnsMusic()) Mix_PauseMusic();
    }

    void UnPause() override {
        auto m = impl_.lock();
        if (!paused_) return;
        paused_ = false;
        // During suspension only the flag changes; SetSuspended later finds it cleared and resumes
        // the sounds.
        if (!m || m->suspended) return;
        ForEachLiveChannel([](int c) { Mix_Resume(c); });
        if (OwnsMusic()) Mix_ResumeMusic();
    }

    bool IsPlaying() const override { return !paused_ && OwnLive(); }
    bool IsPaused() const override { return paused_; }

    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) override {
        auto m = impl_.lock();
        if (!m || !clip) return;
        Mix_Chunk* chunk = m->Chunk(clip);
        if (!chunk) return;
        // Drops finished shots and so releases their clips; otherwise the list would grow until
        // Stop.
        std::erase_if(shots_, [&](const Shot& s) { return !m->IsLive(s.voice); });
        if (auto voice = m->Start(this, chunk, false, EffectiveVolume(volumeScale), paused_))
            shots_.push_back({*voice, std::move(clip), volumeScale});
    }

    std::vector<std::shared_ptr<const AudioClip>> SoundingClips() const override {
        std::vector<std::shared_ptr<const AudioClip>> out;
        if (paused_) return out;
        if (OwnLive()) out.push_back(clip_);
        for (const Shot* s : LiveShots()) out.push_back(s->clip);
        return out;
    }

    void SetVolume(float volume) override {
        volume_ = ClampVolume(volume);
        ApplyVolume();
    }
    float Volume() const override { return volume_; }
    void SetMute(bool mute) override {
        mute_ = mute;
        ApplyVolume();
    }
    bool Mute() const override { return mute_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }

    bool IsPausedByGame() const { return paused_; }

private:
    struct Shot {
        Voice voice;
        std::shared_ptr<const AudioClip> clip;  // held while it sounds, so its decoded data stays
        float volumeScale;
    };

    // Muting leaves volume_ alone, so the old level returns when the mute ends.
    int EffectiveVolume(float scale) const { return mute_ ? 0 : MixerVolume(volume_ * scale); }

    bool OwnsMusic() const {
        auto m = impl_.lock();
        return m && output_ == AudioOutput::Music && m->musicOwner == this;
    }
    // started_ is not enough by itself: the sound may have run out, or another player may have
    // taken the music stream.
    bool OwnLive() const {
        if (!started_) return false;
        if (output_ == AudioOutput::Music) return OwnsMusic() && Mix_PlayingMusic();
        auto m = impl_.lock();
        return m && own_ && m->IsLive(*own_);
    }
    // The pointers lead into shots_ and are good only until that list changes.
    std::vector<const Shot*> LiveShots() const {
        std::vector<const Shot*> out;
        if (auto m = impl_.lock())
            for (const Shot& s : shots_)
                if (m->IsLive(s.voice)) out.push_back(&s);
        return out;
    }
    template <class F>
    void ForEachLiveChannel(F f) const {
        auto m = impl_.lock();
        if (!m) return;
        if (own_ && m->IsLive(*own_)) f(own_->channel);
        for (const Shot* s : LiveShots()) f(s->voice.channel);
    }

    // Leaves one-shots sounding, and halts the music only while this player owns the stream, so
    // another player's music is not cut off.
    void StopOwn() {
        if (auto m = impl_.lock()) {
            if (own_ && m->IsLive(*own_)) Mix_HaltChannel(own_->channel);
            if (OwnsMusic()) {
                Mix_HaltMusic();
                m->musicOwner = nullptr;
            }
        }
        own_.reset();
        started_ = false;
    }

    // Each shot keeps its own scale: at volume 0.5 the own clip plays at 64 and a shot scaled by
    // 0.5 at 32.
    void ApplyVolume() {
        auto m = impl_.lock();
        if (!m) return;
        if (own_ && m->IsLive(*own_)) Mix_Volume(own_->channel, EffectiveVolume(1));
        for (const Shot* s : LiveShots()) Mix_Volume(s->voice.channel, EffectiveVolume(s->volumeScale));
        if (OwnsMusic()) Mix_VolumeMusic(EffectiveVolume(1));
    }

    std::weak_ptr<MixerAudio::Impl> impl_;
    AudioOutput output_;
    std::shared_ptr<const AudioClip> clip_;
    // Set for effect output only; a music player's hold on the stream is recorded in
    // Impl::musicOwner.
    std::optional<Voice> own_;
    std::vector<Shot> shots_;
    bool started_ = false;
    bool paused_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
};

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string& error) {
    if (!MixerLibrary().Available(&error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    // Stereo at 44100 Hz with a buffer of 1024 sample frames, about 23 ms. A failure here is
    // undone by hand, because the Impl whose destructor closes everything is not made yet.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto impl = std::make_shared<Impl>();
    impl->channels.resize(kInitialChannels);
    Mix_AllocateChannels(kInitialChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(impl)));
}

MixerAudio::MixerAudio(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

MixerAudio::~MixerAudio() = default;

std::unique_ptr<AudioPlayer> MixerAudio::CreatePlayer(AudioOutput output) {
    return std::make_unique<MixerPlayer>(impl_, output);
}

bool MixerAudio::IsSuspended() const { return impl_->suspended; }

void MixerAudio::SetSuspended(bool suspended) {
    if (suspended == impl_->suspended) return;
    impl_->suspended = suspended;
    if (suspended) {
        // -1 addresses every channel. Sounds started from now on are held by Start and Play.
        Mix_Pause(-1);
        Mix_PauseMusic();
        return;
    }
    // Only what the game itself had not paused comes back.
    for (int c = 0; c < static_cast<int>(impl_->channels.size()); ++c) {
        const auto* owner = static_cast<const MixerPlayer*>(impl_->channels[c].owner);
        if (Mix_Playing(c) && !(owner && owner->IsPausedByGame())) Mix_Resume(c);
    }
    const auto* musicOwner = static_cast<const MixerPlayer*>(impl_->musicOwner);
    if (musicOwner && !musicOwner->IsPausedByGame()) Mix_ResumeMusic();
}

}  // namespace Quillon::Platform
