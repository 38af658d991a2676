// Audio: clip probing of real WAV and Ogg files, clips as content assets and as built-in
// resources, the headless player on the frame clock, the AudioSource component, and the SDL2_mixer
// output on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio.h"
#include "platform/audio/mixer_audio.h"
#include "platform/content/content_error.h"
#include "tests/platform/audio/sound_files.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using namespace Quillon::Testing;

namespace {

// Lengths are frames divided by frequency: 2205 / 22050 = 0.1 s, 44100 / 44100 = 1.0 s and 4000 /
// 8000 = 0.5 s. The two flags at the end of a shape put a LIST chunk before the samples and write
// a data size that is no real count, so the streamed case passes only if the length does not come
// from that size.
TEST(AudioProbe, ReadsFormatRateChannelsAndLength) {
    TempDir dir;
    struct Case {
        const char* name;
        WavShape shape;
        double length;
    } cases[] = {
        {"mono16.wav", {22050, 1, 16, 2205, false, false}, 0.1},
        {"stereo8_list.wav", {44100, 2, 8, 44100, true, false}, 1.0},
        {"streamed.wav", {8000, 1, 16, 4000, false, true}, 0.5},
    };
    for (const Case& c : cases) {
        WriteWav(dir.Path() / c.name, c.shape);
        const auto info = ProbeAudioFile(dir.Path() / c.name);
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->format, AudioFormat::Wav) << c.name;
        EXPECT_EQ(info->frequency, c.shape.frequency) << c.name;
        EXPECT_EQ(info->channels, c.shape.channels) << c.name;
        EXPECT_NEAR(info->LengthSeconds(), c.length, 1e-9) << c.name;
    }

    // 66150 frames at 44100 per second are 1.5 s.
    WriteOggVorbis(dir.Path() / "tone.ogg", 44100, 2, 66150);
    const auto ogg = ProbeAudioFile(dir.Path() / "tone.ogg");
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->format, AudioFormat::OggVorbis);
    EXPECT_EQ(ogg->frequency, 44100);
    EXPECT_EQ(ogg->channels, 2);
    EXPECT_NEAR(ogg->LengthSeconds(), 1.5, 1e-9);
}

// A file that is absent, foreign or damaged gives an empty result here, not an exception, so
// callers can test the result directly.
TEST(AudioProbe, NonAudioAndDamagedFilesAreNoSound) {
    TempDir dir;
    WriteFile(dir.Path() / "text.wav", "this is not a sound, only some words");
    // The signature of a PNG file with zero bytes behind it: the .ogg name alone must not be
    // enough to pass.
    WriteFile(dir.Path() / "png.ogg", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
    std::string cut = MakeWav({});
    // RIFF header and WAVE take 12 bytes and the fmt chunk header 8, so 30 bytes leave 10 of the
    // 16 format bytes.
    WriteFile(dir.Path() / "headless.wav", cut.substr(0, 30));  // fmt chunk cut off, no data chunk
    WriteOggVorbis(dir.Path() / "good.ogg", 22050, 1, 22050);
    std::string ogg;
    {
        std::ifstream in(dir.Path() / "good.ogg", std::ios::binary);
        ogg.assign(std::istreambuf_iterator<char>(in), {});
    }
    // An Ogg page header is 27 bytes plus a one-entry segment table here; the packet type byte is
    // at 28 and the codec name starts at 29.
    ogg[29] = 'X';  // the identification packet no longer says "vorbis"
    WriteFile(dir.Path() / "bad_codec.ogg", ogg);
    for (const char* name : {"text.wav", "png.ogg", "headless.wav", "bad_codec.ogg", "absent.wav"})
        EXPECT_FALSE(ProbeAudioFile(dir.Path() / name)) << name;
}

// Fills a content folder with two real clips and two decoys, one with a sound's extension but no
// sound in it and one with another extension.
class AudioContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before a test loads a scene, which finds the AudioSource type by its
        // registered name.
        RegisterAudioComponents();
        WriteWav(t.contentDir.Path() / "Audio/SE/tap.wav", {22050, 1, 16, 2205});
        WriteOggVorbis(t.contentDir.Path() / "Audio/BGM/title.ogg", 22050, 1, 44100);
        WriteFile(t.contentDir.Path() / "Audio/SE/readme.wav", "not audio");
        WriteFile(t.contentDir.Path() / "Audio/SE/picture.png", "png");
    }
    TestWorld t;
};

// Addresses carry no file extension, and the same form finds the WAV and the Ogg clip. The title
// has 44100 frames at 22050 per second, hence 2.0 s.
TEST_F(AudioContent, ClipsLoadByAddressWithTheirLength) {
    const auto tap = t.content.LoadAsset<AudioClip>("Audio/SE/tap");
    EXPECT_EQ(tap->address, "Audio/SE/tap");
    EXPECT_NEAR(tap->Length(), 0.1, 1e-9);
    EXPECT_NEAR(t.content.LoadAsset<AudioClip>("Audio/BGM/title")->Length(), 2.0, 1e-9);
    EXPECT_EQ(t.content.LoadAsset<AudioClip>("Audio/SE/tap"), tap) << "loaded once, then cached";
    // An absent clip and a file that is no sound both throw here, while LoadAudioResource answers
    // null for the same two addresses.
    EXPECT_THROW(t.content.LoadAsset<AudioClip>("Audio/SE/none"), ContentError);
    EXPECT_THROW(t.content.LoadAsset<AudioClip>("Audio/SE/readme"), ContentError);
}

// The path with ".." leads back to the existing tap clip, so it is refused for its form and not
// because nothing is there. An empty path gives null as well.
TEST_F(AudioContent, ResourcesThatAreMissingOrNotAudioAreNoClip) {
    EXPECT_NE(LoadAudioResource(t.content, std::string(kEffectResourcePrefix) + "tap"), nullptr);
    EXPECT_NE(LoadAudioResource(t.content, std::string(kMusicResourcePrefix) + "title"), nullptr);
    for (const char* path : {"Audio/SE/none", "Audio/SE/readme", "Audio/SE/picture", "Audio/SE/../SE/tap", ""})
        EXPECT_EQ(LoadAudioResource(t.content, path), nullptr) << path;
}

TEST_F(AudioContent, AuthoredSourcesStartTheirPlayersAndFallSilentWhenDisabled) {
    t.WriteContent("Scenes/Sound.json", R"({"objects": [
      {"name": "Audio", "components": [
        {"type": "AudioSource", "clip": "Audio/BGM/title", "output": "Music", "loop": true, "volume": 0.6, "playOnAwake": true},
        {"type": "AudioSource", "clip": null, "volume": 1.5, "mute": true}]}]})");
    t.world.LoadSceneNow(*t.content.LoadScene("Scenes/Sound"));
    GameObject* audio = t.world.FindByName("Audio");
    ASSERT_NE(audio, nullptr);
    const auto sources = audio->GetComponents<AudioSource>();
    // The test indexes both sources below, so a wrong count has to end it here.
    ASSERT_EQ(sources.size(), 2u);
    AudioPlayer& music = sources[0]->Player();
    // The cast to a reference throws std::bad_cast if the world's player is of another type, so it
    // also checks that the test world plays through the headless output.
    EXPECT_EQ(dynamic_cast<HeadlessAudioPlayer&>(music).Output(), AudioOutput::Music);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.Loop());
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f);
    EXPECT_EQ(sources[1]->Player().Clip(), nullptr);
    EXPECT_FLOAT_EQ(sources[1]->Player().Volume(), 1.0f) << "clamped to the player's range";
    EXPECT_TRUE(sources[1]->Player().Mute());

    // The title clip is 2 s long, so at 5 s it has gone round twice; without the loop flag it
    // would have ended.
    t.Seconds(5);
    EXPECT_TRUE(music.IsPlaying()) << "a looping clip plays past its length";
    sources[0]->SetEnabled(false);
    EXPECT_FALSE(music.IsPlaying());
}

// The clip is looked up while the scene is loaded, so the error comes before any object of the
// scene enters the world.
TEST_F(AudioContent, AMissingClipInAuthoredContentIsALoadErrorNamingTheField) {
    t.WriteContent("Scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "Audio/SE/none"}]}]})");
    try {
        t.content.LoadScene("Scenes/Bad");
        FAIL() << "expected a load error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("clip"), std::string::npos) << e.what();
    }
}

// The headless player on a clock the test moves.
class HeadlessPlayer : public ::testing::Test {
protected:
    // Builds a clip with no file behind it. At 1000 frames per second a frame is a millisecond:
    // 0.5 s becomes 500 frames.
    static std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
        auto c = std::make_shared<AudioClip>();
        c->address = name;
        c->info = {AudioFormat::Wav, 1000, 1, static_cast<long long>(seconds * 1000)};
        return c;
    }
    double now = 0;
    // The clock reads the fixture's `now`, so assigning to it moves time for all players of this
    // output. `now` is declared first and the player after the output, so each outlives what uses
    // it.
    HeadlessAudio audio{[this] { return now; }};
    std::unique_ptr<AudioPlayer> player = audio.CreatePlayer(AudioOutput::Effects);
    std::shared_ptr<AudioClip> one = Clip("one", 1), two = Clip("two", 2), shot = Clip("shot", 0.5);
    HeadlessAudioPlayer& Headless() { return static_cast<HeadlessAudioPlayer&>(*player); }
};

TEST_F(HeadlessPlayer, AClipPlaysForItsLengthAndPlayRestartsIt) {
    player->Play();
    EXPECT_FALSE(player->IsPlaying()) << "no clip, nothing plays";
    player->SetClip(one);
    player->Play();
    now = 0.9;
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(Headless().Position(), 0.9, 1e-9);
    // Playing again at 0.9 moves the end of the 1 s clip from 1.0 to 1.9, which is why it still
    // plays at 1.5 and is over at 1.95.
    player->Play();
    now = 1.5;
    EXPECT_TRUE(player->IsPlaying()) << "restarted at 0.9";
    // Play was called three times, but the first call had no clip and does not count as a start.
    EXPECT_EQ(Headless().StartCount(), 2);
    now = 1.95;
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->SoundingClips().empty());
}

TEST_F(HeadlessPlayer, PauseHoldsEverythingAndPlayOrUnPauseResumes) {
    player->SetClip(two);
    player->Play();
    player->PlayOneShot(shot);
    now = 0.25;
    player->Pause();
    EXPECT_TRUE(player->IsPaused());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->SoundingClips().empty());
    now = 10;
    player->UnPause();
    EXPECT_NEAR(Headless().Position(), 0.25, 1e-9);
    EXPECT_EQ(player->SoundingClips().size(), 2u) << "the one-shot was held too";
    now = 10.5;
    player->Pause();
    now = 20;
    // Play on a paused player acts like UnPause, unlike Play on a sounding one, which starts the
    // clip over.
    player->Play();
    EXPECT_EQ(Headless().StartCount(), 1) << "Play resumed rather than restarted";
    EXPECT_NEAR(Headless().Position(), 0.75, 1e-9);
    // Stop also forgets the held clip, so the UnPause after it has nothing to bring back.
    player->Stop();
    player->UnPause();
    EXPECT_FALSE(player->IsPlaying());
    player->Pause();
    EXPECT_FALSE(player->IsPaused()) << "nothing sounding, nothing to pause";
}

// The shots last 0.5 s: the first runs from 0 to 0.5, the second from 0.2 to 0.7. At 0.6 the clip
// and the second shot are left.
TEST_F(HeadlessPlayer, OneShotsOverlapTheClipAndEachOther) {
    player->SetClip(one);
    player->Play();
    player->PlayOneShot(shot);
    now = 0.2;
    player->PlayOneShot(shot, 0.5f);
    // A null one-shot is ignored and adds no entry to the sounding clips.
    player->PlayOneShot(nullptr);
    EXPECT_TRUE(player->IsPlaying());
    // The player's own clip comes first, then the one-shots in the order they were started.
    EXPECT_EQ(player->SoundingClips(), (std::vector<std::shared_ptr<const AudioClip>>{one, shot, shot}));
    now = 0.6;
    EXPECT_EQ(player->SoundingClips().size(), 2u) << "the first shot ended at 0.5";
    // Changing the clip ends the old clip but lets running one-shots finish; Stop below ends those
    // too.
    player->SetClip(two);
    EXPECT_FALSE(player->IsPlaying()) << "a new clip stops the old one";
    EXPECT_EQ(player->SoundingClips(), (std::vector<std::shared_ptr<const AudioClip>>{shot}));
    player->Stop();
    EXPECT_TRUE(player->SoundingClips().empty());
}

// Suspension freezes positions the way a pause does: 29.5 s pass on the clock, far more than the 1
// s clip, and it goes on from 0.5. Resuming must not wake the player that the game had paused
// itself.
TEST_F(HeadlessPlayer, SuspensionHoldsEveryPlayerAndKeepsGamePausesPaused) {
    auto other = audio.CreatePlayer(AudioOutput::Music);
    player->SetClip(one);
    other->SetClip(two);
    player->Play();
    other->Play();
    now = 0.5;
    other->Pause();
    audio.SetSuspended(true);
    now = 30;
    audio.SetSuspended(false);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(Headless().Position(), 0.5, 1e-9);
    EXPECT_TRUE(other->IsPaused());
    EXPECT_FALSE(other->IsPlaying());
}

// SDL's dummy driver mixes in real time without a sound card, so these waits are real.
class MixerOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its driver when audio is opened, so this must come before Open. The last
        // argument replaces a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        audio = MixerAudio::Open(error);
        ASSERT_NE(audio, nullptr) << error;
        WriteWav(dir.Path() / "short.wav", {22050, 1, 16, 2205});
        WriteOggVorbis(dir.Path() / "long.ogg", 22050, 1, 22050 * 5);
        shortClip = MakeClip("short.wav");
        longClip = MakeClip("long.ogg");
    }
    // The file must already be written and be a real sound, because the probe's result is
    // dereferenced at once.
    std::shared_ptr<AudioClip> MakeClip(const char* name) {
        auto c = std::make_shared<AudioClip>();
        c->file = dir.Path() / name;
        c->info = *ProbeAudioFile(c->file);
        return c;
    }
    // Until `done` holds, at most 30 s: the mixing thread falls behind on a busy machine.
    static void WaitUntil(const std::function<bool()>& done) {
        // Running out of time is not reported here, so callers check their condition again after
        // the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Declared before the output and so destroyed after it: the files are still there while the
    // output shuts down.
    TempDir dir;
    std::unique_ptr<MixerAudio> audio;
    std::shared_ptr<AudioClip> shortClip, longClip;
};

TEST_F(MixerOutput, EffectsOverlapOnChannelsAndFinish) {
    auto se = audio->CreatePlayer(AudioOutput::Effects);
    se->SetClip(longClip);
    se->Play();
    // The clip and 20 shots must all sound at once, 21 in total, so no shot may be dropped or cut
    // off for lack of a channel.
    for (int i = 0; i < 20; ++i) se->PlayOneShot(shortClip);  // more than the first channels
    EXPECT_TRUE(se->IsPlaying());
    EXPECT_EQ(se->SoundingClips().size(), 21u);
    se->SetVolume(0.3f);
    // Muting is kept apart from the volume, which still reads 0.3 afterwards.
    se->SetMute(true);
    EXPECT_FLOAT_EQ(se->Volume(), 0.3f);
    se->Pause();
    EXPECT_FALSE(se->IsPlaying());
    se->UnPause();
    EXPECT_TRUE(se->IsPlaying());
    WaitUntil([&] { return se->SoundingClips().size() <= 1u; });
    EXPECT_EQ(se->SoundingClips().size(), 1u) << "the 0.1 s shots are over, the 5 s clip plays on";
    se->Stop();
    EXPECT_FALSE(se->IsPlaying());
    EXPECT_TRUE(se->SoundingClips().empty());
}

// Players on the music output share one stream: starting one takes it from the other. Effects
// players mix instead.
TEST_F(MixerOutput, MusicStreamsOnePlayerAtATime) {
    auto bgm = audio->CreatePlayer(AudioOutput::Music);
    auto other = audio->CreatePlayer(AudioOutput::Music);
    bgm->SetClip(longClip);
    bgm->Play();
    EXPECT_TRUE(bgm->IsPlaying());
    other->SetClip(shortClip);
    other->Play();
    EXPECT_FALSE(bgm->IsPlaying()) << "the music stream went to the other player";
    EXPECT_TRUE(other->IsPlaying());
    WaitUntil([&] { return !other->IsPlaying(); });
    EXPECT_FALSE(other->IsPlaying()) << "a clip that does not loop ends";
    bgm->Play();
    bgm->Pause();
    audio->SetSuspended(true);
    audio->SetSuspended(false);
    EXPECT_TRUE(bgm->IsPaused()) << "coming back from the background leaves game pauses alone";
    // Taking the clip away from a paused player leaves nothing that a later Play could resume.
    bgm->SetClip(nullptr);
    EXPECT_FALSE(bgm->IsPlaying());
    bgm->Play();
    EXPECT_FALSE(bgm->IsPlaying()) << "no clip, no music";
}

TEST_F(MixerOutput, APlayerOutlivingTheDeviceFallsSilent) {
    auto se = audio->CreatePlayer(AudioOutput::Effects);
    se->SetClip(shortClip);
    se->Play();
    // Destroys the output while its player lives on. The calls after this must do nothing instead
    // of reaching for the closed device.
    audio.reset();
    EXPECT_FALSE(se->IsPlaying());
    se->Play();
    se->PlayOneShot(shortClip);
    EXPECT_TRUE(se->SoundingClips().empty());
}

}  // namespace
