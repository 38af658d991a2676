// The audio service: volumes restored and written back at start, the music operations, the three
// effect play modes, clips by built-in resource name, mute, and the persistent singleton.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/audio/audio_manager.h"
#include "platform/core/log.h"
#include "tests/common/audio/audio_fixture.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

using Strings = std::vector<std::string>;
using Quillon::Common::Scripts::Audio::AudioManager;

class AudioManagerTest : public Quillon::Testing::AudioFixture {};

TEST_F(AudioManagerTest, FirstLaunchAppliesTheDefaultVolumesAndWritesBothKeysInTheFirstFrame) {
    // Instantiates by hand because StartAudio would already step the first frame, and the check
    // below needs the state before it.
    GameObject& root = t.world.Instantiate("Audio");
    auto& audio = *root.GetComponent<AudioManager>();
    // The missing key shows that instantiating alone saves nothing; the write comes with the frame
    // that follows.
    EXPECT_FALSE(t.save->KeyExists("BGMVolume"));
    t.Frames(1);
    EXPECT_FLOAT_EQ(audio.GetBGMVolume(), 0.6f);
    EXPECT_FLOAT_EQ(audio.GetSEVolume(), 0.9f);
    EXPECT_FLOAT_EQ(t.save->Load<float>("BGMVolume"), 0.6f);
    EXPECT_FLOAT_EQ(t.save->Load<float>("SEVolume"), 0.9f);
    EXPECT_FALSE(audio.IsMuting());
}

TEST_F(AudioManagerTest, SavedVolumesAreRestoredAndEveryChangeIsSaved) {
    // Both keys are written before StartAudio so that the first frame finds them. The zero
    // matters: a saved 0 must be restored as silence and not be taken for a missing value, which
    // would give 0.9.
    t.save->Save<float>("BGMVolume", 0.25f);
    t.save->Save<float>("SEVolume", 0.0f);
    AudioManager& audio = StartAudio();
    EXPECT_FLOAT_EQ(audio.GetBGMVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.GetSEVolume(), 0.0f);
    audio.BGMVolumeChange(0.8f);
    audio.SEVolumeChange(0.4f);
    // Checks the player as well as the save, since a change has to be heard at once and also kept.
    EXPECT_FLOAT_EQ(Player(audio.BGMSource).Volume(), 0.8f);
    EXPECT_FLOAT_EQ(t.save->Load<float>("BGMVolume"), 0.8f);
    EXPECT_FLOAT_EQ(t.save->Load<float>("SEVolume"), 0.4f);
}

TEST_F(AudioManagerTest, MusicPlaysFromTheBeginningStopsAndReportsIt) {
    AudioManager& audio = StartAudio();
    EXPECT_FALSE(audio.IsPlayBGM());
    audio.BGMLoadAndPlay(Clip("Music/Title"));
    // Five seconds is well inside the 30 s clip, so the position reads 5 without looping.
    t.Seconds(5);
    EXPECT_TRUE(audio.IsPlayBGM());
    EXPECT_NEAR(Player(audio.BGMSource).Position(), 5, 0.05);
    // Pausing at 5 s and loading the same clip again tells a restart from a resume: a resume would
    // leave the position at 5 instead of 0.
    audio.BGMPause();
    audio.BGMLoadAndPlay(Clip("Music/Title"));
    EXPECT_NEAR(Player(audio.BGMSource).Position(), 0, 1e-9) << "even the paused clip starts again";
    audio.BGMStop();
    EXPECT_FALSE(audio.IsPlayBGM());
    // An empty clip is loaded, not ignored: it replaces Title, so the player ends up holding no
    // clip.
    audio.BGMLoadAndPlay(AudioManager::Clip{});
    EXPECT_FALSE(audio.IsPlayBGM()) << "no clip, no music";
    EXPECT_EQ(Player(audio.BGMSource).Clip(), nullptr);
}

TEST_F(AudioManagerTest, AnAdvertPauseAndResumeLeavesStoppedMusicStoppedAndPlayingMusicPlaying) {
    AudioManager& audio = StartAudio();
    LogCapture log;
    // What the ad manager does around a full-screen advert.
    auto advert = [&] {
        // Must be read before BGMPause, because paused music reports as not playing and would then
        // never be resumed.
        const bool wasPlaying = audio.IsPlayBGM();
        audio.BGMPause();
        // Time passes during the pause, so a position that kept running would show as 5 s instead
        // of 2 s in the second case below.
        t.Seconds(3);
        if (wasPlaying) audio.BGMPlay();
    };
    // First case: the music is already stopped when the advert begins, so wasPlaying is false and
    // BGMPlay is skipped.
    audio.BGMLoadAndPlay(Clip("Music/Main"));
    audio.BGMStop();
    advert();
    EXPECT_FALSE(audio.IsPlayBGM());

    audio.BGMLoadAndPlay(Clip("Music/Main"));
    t.Seconds(2);
    advert();
    EXPECT_TRUE(audio.IsPlayBGM());
    EXPECT_NEAR(Player(audio.BGMSource).Position(), 2, 0.05) << "resumed where it paused";
    // Both adverts pause, but only the second one resumes, hence two pauses against one play in
    // the log.
    EXPECT_EQ(log.Count("BGMPause"), 2);
    EXPECT_EQ(log.Count("BGMPlay"), 1);
}

TEST_F(AudioManagerTest, UnPauseResumesAndMuteSilencesWithoutStopping) {
    AudioManager& audio = StartAudio();
    audio.BGMLoadAndPlay(Clip("Music/Main"));
    audio.BGMPause();
    EXPECT_FALSE(audio.IsPlayBGM());
    audio.BGMUnPause();
    EXPECT_TRUE(audio.IsPlayBGM());
    // Mute is separate from pause: the player turns silent while IsPlayBGM stays true.
    audio.BGMMute();
    EXPECT_TRUE(Player(audio.BGMSource).Mute());
    EXPECT_TRUE(audio.IsPlayBGM());
    audio.BGMUnMute();
    EXPECT_FALSE(Player(audio.BGMSource).Mute());
}

// The three effect play modes while "Sounds/Door" (1 s) is sounding on the effect player.
struct EffectCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the cases capture nothing.
    void (*play)(Quillon::Common::Scripts::Audio::AudioManager&, const std::shared_ptr<const AudioClip>&);
    // The expected addresses in the order the player reports them, straight after play is called.
    Strings sounding;
};

// Joins the audio fixture with gtest's parameter interface, so a TEST_P body can use both
// StartAudio and GetParam.
class EffectModes : public AudioManagerTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectModes, OnASoundingEffect) {
    AudioManager& audio = StartAudio();
    audio.SEPlay(Clip("Sounds/Door"));
    // Half of Door's one second, so it is still sounding when the second effect is requested.
    t.Seconds(0.5);
    GetParam().play(audio, Clip("Sounds/Bell"));
    EXPECT_EQ(Sounding(audio.SESource), GetParam().sounding) << GetParam().what;
}

// The cases are named by index because gtest test names cannot contain the spaces in the
// descriptions, which appear in failure messages instead.
INSTANTIATE_TEST_SUITE_P(
    Modes, EffectModes,
    ::testing::Values(EffectCase{"SEPlay never interrupts", [](auto& a, const auto& c) { a.SEPlay(c); }, {"Sounds/Door"}},
                      EffectCase{"SEOverPlay restarts with the new clip", [](auto& a, const auto& c) { a.SEOverPlay(c); }, {"Sounds/Bell"}},
                      EffectCase{"SEPlayOneShot overlaps", [](auto& a, const auto& c) { a.SEPlayOneShot(c); }, {"Sounds/Door", "Sounds/Bell"}},
                      EffectCase{"an absent clip is ignored", [](auto& a, const auto&) { a.SEOverPlay(AudioManager::Clip{}); }, {"Sounds/Door"}}),
    [](const ::testing::TestParamInfo<EffectCase>& param) { return std::to_string(param.index); });

TEST_F(AudioManagerTest, SEPlayPlaysOnceTheEffectHasFinished) {
    AudioManager& audio = StartAudio();
    audio.SEPlay(Clip("Sounds/Tap"));
    // Tap lasts 0.2 s, so the player is idle again by now and SEPlay accepts the new clip.
    t.Seconds(0.3);
    audio.SEPlay(Clip("Sounds/Bell"));
    EXPECT_EQ(Sounding(audio.SESource), (Strings{"Sounds/Bell"}));
}

TEST_F(AudioManagerTest, OneShotsLayerOverEachOtherAndStopEndsThemAll) {
    AudioManager& audio = StartAudio();
    audio.SEPlayOneShot(Clip("Sounds/Tap"));
    audio.SEPlayOneShot(Clip("Sounds/Tap"));
    // An empty clip adds nothing, so the list holds just the two Taps. Both are listed although
    // they are the same clip.
    audio.SEPlayOneShot(AudioManager::Clip{});
    EXPECT_EQ(Sounding(audio.SESource), (Strings{"Sounds/Tap", "Sounds/Tap"}));
    audio.SEStop();
    EXPECT_TRUE(Sounding(audio.SESource).empty());
}

TEST_F(AudioManagerTest, ClipsByNameComeFromTheBuiltInResourcesAndUnknownNamesAreSilence) {
    AudioManager& audio = StartAudio();
    // The bare name resolves under "Audio/BGM/", while the effect calls below look under
    // "Audio/SE/".
    audio.BGMLoadAndPlay("Forest");
    EXPECT_EQ(Sounding(audio.BGMSource), (Strings{"Audio/BGM/Forest"}));
    // Forest is still playing here, so an unknown name also ends the current music.
    audio.BGMLoadAndPlay("Nowhere");
    EXPECT_FALSE(audio.IsPlayBGM());
    EXPECT_EQ(Player(audio.BGMSource).Clip(), nullptr) << "the player is left without a clip";

    audio.SEPlayOneShot("Chime");
    // The file is found but is not a WAV, and the result is the same silence as for a missing one.
    audio.SEPlayOneShot("NotASound");
    EXPECT_EQ(Sounding(audio.SESource), (Strings{"Audio/SE/Chime"}));
    // No time passes between these calls, so the earlier one-shot Chime keeps sounding beside the
    // new one. That gives two entries, and SEPlay adds no third.
    audio.SEOverPlay("Chime");
    audio.SEPlay("Chime");  // sounding: nothing more
    EXPECT_EQ(Sounding(audio.SESource), (Strings{"Audio/SE/Chime", "Audio/SE/Chime"}));
    // An unknown name clears the player's clip, unlike an empty clip passed directly, which
    // SEOverPlay ignores and leaves the current effect sounding.
    audio.SEOverPlay("Missing");
    EXPECT_EQ(Player(audio.SESource).Clip(), nullptr);
    audio.SEPlay("Missing");
    EXPECT_FALSE(Player(audio.SESource).IsPlaying());
}

TEST_F(AudioManagerTest, MuteModeMutesBothPlayersAndTheFlagAloneChangesNothingElse) {
    AudioManager& audio = StartAudio();
    audio.ChangeMuteMode(true);
    EXPECT_TRUE(audio.IsMuting());
    EXPECT_TRUE(Player(audio.BGMSource).Mute());
    EXPECT_TRUE(Player(audio.SESource).Mute());
    audio.ChangeMuteMode(false);
    EXPECT_FALSE(Player(audio.BGMSource).Mute());
    EXPECT_FALSE(Player(audio.SESource).Mute());
    // SetIsMuting changes the flag but not the players, so the flag and the real mute state can
    // differ. ChangeMuteMode sets both.
    audio.SetIsMuting(true);
    EXPECT_TRUE(audio.IsMuting());
    EXPECT_FALSE(Player(audio.SESource).Mute());
    // SEMute and SEUnMute act on the effect player alone; the music player stays unmuted.
    audio.SEMute();
    EXPECT_TRUE(Player(audio.SESource).Mute());
    EXPECT_FALSE(Player(audio.BGMSource).Mute());
    audio.SEUnMute();
    EXPECT_FALSE(Player(audio.SESource).Mute());
}

TEST_F(AudioManagerTest, TheFirstManagerSurvivesSceneChangesAndALaterCopyRemovesItself) {
    // The next scene carries its own AudioManager, so loading it creates a second one beside the
    // survivor.
    t.WriteContent("Scenes/Next.json", R"({"objects": [{"name": "AudioManager", "components": [{"type": "AudioManager", "BGMSource": "#bgm", "SESource": "#se"}],
        "children": [{"name": "BGM", "id": "bgm", "components": [{"type": "AudioSource", "output": "Music"}]},
                     {"name": "SE", "id": "se", "components": [{"type": "AudioSource"}]}]}]})");
    AudioManager& audio = StartAudio();
    audio.BGMLoadAndPlay(Clip("Music/Main"));
    audio.BGMVolumeChange(0.3f);
    t.world.LoadScene("Scenes/Next");
    // Gives the scene change and the copy's removal a few frames to complete before the checks.
    t.Frames(3);
    // Compares addresses and aborts the test on a mismatch, because the audio reference could be
    // dangling if the first manager had not survived.
    ASSERT_EQ(AudioManager::Instance(), &audio);
    EXPECT_EQ(t.world.FindComponents<AudioManager>().size(), 1u);
    EXPECT_TRUE(audio.IsPlayBGM()) << "the music plays on across the scene change";
    EXPECT_FLOAT_EQ(t.save->Load<float>("BGMVolume"), 0.3f) << "the copy never started, so it saved nothing";
}

}  // namespace

namespace {

TEST_F(AudioManagerTest, TheBuiltInTemplateBringsTheServiceWithLoopingMusicAndAnEffectPlayer) {
    // A separate store reads the application's own content folder, so this test covers the real
    // template and not the Audio.json written by the fixture.
    ContentStore builtin;
    builtin.AddFolder(Quillon::Testing::SourceDir() / "content/app");
    GameObject& root = t.world.Instantiate(builtin.LoadTemplate("AudioManager")->root);
    t.Frames(1);
    auto& audio = *root.GetComponent<AudioManager>();
    EXPECT_FLOAT_EQ(audio.GetBGMVolume(), 0.6f);
    EXPECT_TRUE(audio.BGMSource->Player().Loop());
    // Music and effects need two different sources; with a shared one, an effect could replace the
    // music clip.
    EXPECT_NE(audio.BGMSource.Get(), audio.SESource.Get());
    EXPECT_EQ(Player(audio.BGMSource).Output(), AudioOutput::Music);
    EXPECT_EQ(Player(audio.SESource).Output(), AudioOutput::Effects);
}

}  // namespace
