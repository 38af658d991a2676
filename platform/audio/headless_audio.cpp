/*
 * Simulates playback by arithmetic on a clock, with no sound made. HeadlessAudio turns its clock
 * into audio time that stands still while suspended, and each player subtracts its own paused time
 * from that. Whether a clip or one-shot is sounding follows from comparing the time since its
 * start with its length, so nothing has to be updated per frame.
 */
#include "platform/audio/headless_audio.h"

#include <cmath>

#include "platform/core/world.h"

namespace Quillon::Platform {

// The lambda keeps a reference, so the world must outlive this object.
HeadlessAudio::HeadlessAudio(const World& world) : clock_([&world] { return world.Time(); }) {}

HeadlessAudio::HeadlessAudio(std::function<double()> clock) : clock_(std::move(clock)) {}

double HeadlessAudio::AudioTime() const { return (suspended_ ? suspendedAt_ : clock_()) - suspendedTotal_; }

// Suspended at 5 and resumed at 8, the clock adds 3 to suspendedTotal_, so audio time goes on from
// 5.
void HeadlessAudio::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    if (suspended)
        suspendedAt_ = clock_();
    else
        suspendedTotal_ += clock_() - suspendedAt_;
    suspended_ = suspended;
}

std::unique_ptr<AudioPlayer> HeadlessAudio::CreatePlayer(AudioOutput output) {
    // The player keeps a reference to this system and reads its time from it, so it must not
    // outlive it.
    return std::make_unique<HeadlessAudioPlayer>(*this, output);
}

// A player's clock: audio time less the time this player spent paused. Positions of the clip and
// of the one-shots are measured on it, so pausing holds all of them.
double HeadlessAudioPlayer::Now() const { return (paused_ ? pausedAt_ : system_.AudioTime()) - pausedTotal_; }

double HeadlessAudioPlayer::Elapsed() const { return started_ ? Now() - startedAt_ : 0; }

void HeadlessAudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    started_ = false;
}

void HeadlessAudioPlayer::Play() {
    if (paused_) {
        UnPause();
        // A clip change during the pause has cleared started_, so in that case Play goes on to
        // start the new clip.
        if (started_) return;
    }
    if (!clip_) return;
    started_ = true;
    startedAt_ = Now();
    ++startCount_;
}

void HeadlessAudioPlayer::Stop() {
    started_ = false;
    shots_.clear();
    if (paused_) UnPause();
}

void HeadlessAudioPlayer::Pause() {
    if (paused_ || (!IsPlaying() && SoundingClips().empty())) return;
    pausedAt_ = system_.AudioTime();
    paused_ = true;
}

void HeadlessAudioPlayer::UnPause() {
    if (!paused_) return;
    // Paused at 10 and resumed at 14, this adds 4, so Now() goes on from where it froze.
    pausedTotal_ += system_.AudioTime() - pausedAt_;
    paused_ = false;
}

bool HeadlessAudioPlayer::IsPlaying() const {
    if (!started_ || paused_ || !clip_) return false;
    return loop_ || Elapsed() < clip_->Length();
}

double HeadlessAudioPlayer::Position() const {
    if (!started_ || !clip_) return 0;
    const double length = clip_->Length();
    const double elapsed = Elapsed();
    // A looping clip of 2.5 seconds is at 1 after 6 seconds. The length check avoids fmod by zero,
    // which gives NaN.
    if (loop_) return length > 0 ? std::fmod(elapsed, length) : 0;
    return elapsed < length ? elapsed : 0;
}

void HeadlessAudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float /*volumeScale*/) {
    if (!clip) return;
    Prune();
    shots_.push_back({std::move(clip), Now()});
}

void HeadlessAudioPlayer::Prune() const {
    const double now = Now();
    // Uses the same boundary as IsPlaying: a sound is over once its full length has passed.
    std::erase_if(shots_, [now](const Shot& s) { return now - s.startedAt >= s.clip->Length(); });
}

std::vector<std::shared_ptr<const AudioClip>> HeadlessAudioPlayer::SoundingClips() const {
    std::vector<std::shared_ptr<const AudioClip>> out;
    if (paused_) return out;
    if (IsPlaying()) out.push_back(clip_);
    Prune();
    for (const Shot& s : shots_) out.push_back(s.clip);
    return out;
}

}  // namespace Quillon::Platform
