// The sound settings panel: opening it writes and plays nothing, the music slider applies and
// saves while dragged, the effect slider only on release (with one preview), the close button
// removes the panel, and the mute toggle with its sprites, which a restart forgets.
#include <gtest/gtest.h>

#include "common/audio/settings/sound_setting.h"
#include "common/tween/tween_setting.h"
#include "platform/core/log.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_controls.h"
#include "tests/common/ui/button_fixture.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::Audio::SoundButton;

namespace {

using Strings = std::vector<std::string>;

// A PNG header is all a sprite needs headless.
std::string TinyPng() {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The explicit length keeps the zero bytes: built from the bare literal, the string would end
    // at its first \0 and the header would come out short.
    png += std::string("\0\0\0\x0dIHDR", 8);
    png += std::string("\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 13);
    png += std::string(4, '\0');
    return png;
}

class SoundSettingTest : public Quillon::Testing::ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // Components are registered before any content is instantiated, because the JSON below
        // refers to them by type name. Tween types are needed too: the panel's Body carries a
        // TweenSetting that shows and hides it.
        RegisterUiControlComponents();
        Quillon::Common::Scripts::Tween::RegisterTweenComponents();
        Quillon::Common::Scripts::Audio::RegisterSoundSettingComponents();
        Quillon::Testing::WriteFile(t.contentDir.Path() / "Sprites/SoundOn.png", TinyPng());
        Quillon::Testing::WriteFile(t.contentDir.Path() / "Sprites/SoundOff.png", TinyPng());
        // Canvas units are pixels (1080x1920 reference on a 1080x1920 screen); each slider track
        // is 600 wide, from x 240 to 840.
        t.WriteContent("SoundPanel.json", R"({"name": "SoundPanel", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"},
              {"type": "SoundSetting", "bgmSlider": "#bgm", "seSlider": "#se", "sampleSe": "Sounds/Bell"}],
            "children": [{"name": "Body", "rect": {"size": [900, 900]}, "components": [{"type": "Image"},
                {"type": "TweenSetting", "_useTranType": "RECT_TRAN", "_doAutoStartShowing": true,
                 "_useShowingTweenType": "SCALE", "_showingDurationForScale": 0.2, "_showingScaleFromVector3": [0, 0, 0], "_showingScaleToVector3": [1, 1, 1],
                 "_useHidingTweenType": "SCALE", "_hidingDurationForScale": 0.2, "_hidingScaleFromVector3": [1, 1, 1], "_hidingScaleToVector3": [0, 0, 0]}],
              "children": [
                {"name": "Bgm", "id": "bgm", "rect": {"anchoredPosition": [0, 200], "size": [600, 80]}, "components": [{"type": "Image"}, {"type": "Slider"}]},
                {"name": "Se", "id": "se", "rect": {"anchoredPosition": [0, 0], "size": [600, 80]}, "components": [{"type": "Image"}, {"type": "Slider"}, {"type": "SliderHelper"}]},
                {"name": "Close", "rect": {"anchoredPosition": [0, -300], "size": [100, 100]}, "components": [{"type": "Image"}, {"type": "CloseSoundPanelButton", "targetClip": "Sounds/Tap"}]}]}]})");
        // The reference "#self" resolves through the id that the Mute object itself carries, so
        // SoundButton swaps the sprite of the Image beside it and MuteSprite can read the result
        // there.
        GameObject& hud = Ui("Hud", R"({"name": "Open", "rect": {"anchoredPosition": [-400, 800]}, "components": [{"type": "Image"},
              {"type": "OpenSoundSettingButton", "soundSettingPrefab": "SoundPanel", "targetClip": "Sounds/Tap"}]},
            {"name": "Mute", "rect": {"anchoredPosition": [400, 800]}, "components": [{"type": "Image", "sprite": "Sprites/SoundOn"},
              {"type": "SoundButton", "soundImage": "#self", "unMuteSprite": "Sprites/SoundOn", "muteSprite": "Sprites/SoundOff", "targetClip": "Sounds/Tap"}], "id": "self"})");
        openButton = hud.Find("Open");
        muteButton = hud.Find("Mute");
        t.Frames(1);
    }

    // The 0.3 s outlast the 0.2 s scale-in of the panel's body, and the further 0.6 s let the
    // tap's own effect end, so a later check of Sounding sees only what the test itself caused. A
    // missing panel throws, which spares the callers a null check. The reference is good only
    // until the panel is closed.
    GameObject& OpenPanel() {
        t.Tap(*openButton);
        t.Seconds(0.3);  // shown
        GameObject* panel = t.world.FindByName("SoundPanel");
        if (!panel) throw std::runtime_error("no panel");
        t.Seconds(0.6);  // the press sound is over
        return *panel;
    }
    // Turns a slider fraction into a screen position on the 600 wide track: 0.5 gives x = 240 +
    // 300 = 540 and 0.2 gives 360. The rows follow from the screen centre at y 960, so the music
    // slider, anchored 200 above it, lies at 760.
    static Vector2 At(float fraction, float y) { return {240 + 600 * fraction, y}; }
    // Slider rows in screen pixels (y down): the music slider at 760, the effect slider at 960.
    static constexpr float kBgmRow = 760, kSeRow = 960;

    // The pointer is borrowed from the Image, so ask again after each tap rather than keep the
    // result: the toggle replaces the sprite.
    const Sprite* MuteSprite() const { return muteButton->GetComponent<Image>()->sprite.get(); }

    LogCapture log;  // from before the buttons' set-up
    GameObject* openButton = nullptr;
    GameObject* muteButton = nullptr;
};

TEST_F(SoundSettingTest, OpeningThePanelShowsTheCurrentVolumesAndWritesAndPlaysNothing) {
    // Volumes that differ from the saved ones show whether opening wrote anything.
    audio->BGMSource->Player().SetVolume(0.25f);
    audio->SESource->Player().SetVolume(0.75f);
    GameObject& panel = OpenPanel();
    EXPECT_FLOAT_EQ(panel.Find("Body/Bgm")->GetComponent<Slider>()->Value(), 0.25f);
    EXPECT_FLOAT_EQ(panel.Find("Body/Se")->GetComponent<Slider>()->Value(), 0.75f);
    // The saved values still stand at 0.6 and 0.9. If filling the sliders counted as a change by
    // the player, 0.25 and 0.75 would have been saved here.
    EXPECT_FLOAT_EQ(t.save->Load<float>("BGMVolume"), 0.6f);
    EXPECT_FLOAT_EQ(t.save->Load<float>("SEVolume"), 0.9f);
    EXPECT_TRUE(Sounding(audio->SESource).empty()) << "no preview on opening";
    EXPECT_EQ(log.Count("サウンド設定"), 1) << "logged once, by the open button's set-up";
}

TEST_F(SoundSettingTest, TheMusicSliderAppliesAndSavesEveryValueWhileDragged) {
    OpenPanel();
    // A press on the track is enough to set the slider: x 540 is halfway, so 0.5 is applied and
    // saved before any move. The comparisons allow a small tolerance because the value is worked
    // back from a pixel position.
    t.pointer.Press(At(0.5f, kBgmRow));
    t.Frames(1);
    EXPECT_NEAR(audio->GetBGMVolume(), 0.5f, 1e-4);
    EXPECT_NEAR(t.save->Load<float>("BGMVolume"), 0.5f, 1e-4);
    t.pointer.Move(At(0.2f, kBgmRow));
    t.Frames(1);
    EXPECT_NEAR(audio->GetBGMVolume(), 0.2f, 1e-4);
    EXPECT_NEAR(t.save->Load<float>("BGMVolume"), 0.2f, 1e-4);
    t.pointer.Release(At(0.2f, kBgmRow));
    t.Frames(1);
    // Only the effect slider has a preview, so letting go of the music slider must leave the
    // effect source silent.
    EXPECT_TRUE(Sounding(audio->SESource).empty());
}

TEST_F(SoundSettingTest, TheEffectSliderChangesNothingUntilReleaseThenAppliesSavesAndPreviewsOnce) {
    OpenPanel();
    t.pointer.Press(At(0.3f, kSeRow));
    t.Frames(1);
    // The press at 0.3 (x 420) and the move to 0.4 (x 480) are two separate values, and neither
    // may reach the audio service or the save store while the pointer is down.
    t.pointer.Move(At(0.4f, kSeRow));
    t.Frames(1);
    EXPECT_FLOAT_EQ(audio->GetSEVolume(), 0.9f) << "nothing audible during the drag";
    EXPECT_FLOAT_EQ(t.save->Load<float>("SEVolume"), 0.9f) << "nothing saved during the drag";
    EXPECT_TRUE(Sounding(audio->SESource).empty());
    t.pointer.Release({1000, 100});  // released off the slider: the press's slider still reports
    t.Frames(1);
    // The release point is not read as another drag: x 1000 lies beyond the track's end at 840,
    // yet the value stays at the last dragged 0.4 and does not jump to 1.
    EXPECT_NEAR(audio->GetSEVolume(), 0.4f, 1e-4);
    EXPECT_NEAR(t.save->Load<float>("SEVolume"), 0.4f, 1e-4);
    // Comparing the whole list checks both the clip named by sampleSe and that it was started just
    // once.
    EXPECT_EQ(Sounding(audio->SESource), (Strings{"Sounds/Bell"}));
}

TEST_F(SoundSettingTest, TheCloseButtonHidesAndDestroysThePanelAndEachOpenMakesAPanel) {
    GameObject& panel = OpenPanel();
    t.Tap(*panel.Find("Body/Close"));
    // Halfway through the 0.2 s hiding tween the panel must still exist; 0.3 s after the tap it
    // must be gone. Destroying it at the tap would cut the animation off.
    t.Seconds(0.1);
    EXPECT_NE(t.world.FindByName("SoundPanel"), nullptr);
    t.Seconds(0.2);
    EXPECT_EQ(t.world.FindByName("SoundPanel"), nullptr);
    EXPECT_FALSE(Blocked());

    t.Tap(*openButton);
    t.Seconds(0.3);
    // The open button does not look for a panel that is already up: tapped again while the first
    // is showing, it adds another, hence the two SoundSetting components.
    t.Tap(*openButton);
    t.Seconds(0.3);
    EXPECT_EQ(t.world.FindComponents<SoundSetting>().size(), 2u);
}

TEST_F(SoundSettingTest, TheMuteToggleSilencesEverythingIncludingItsOwnPressSoundAndARestartForgetsIt) {
    EXPECT_EQ(MuteSprite()->address, "Sprites/SoundOn");
    t.Tap(*muteButton);
    EXPECT_TRUE(audio->IsMuting());
    EXPECT_TRUE(audio->SESource->Player().Mute()) << "the press sound that just started is silenced too";
    EXPECT_TRUE(audio->BGMSource->Player().Mute());
    EXPECT_EQ(MuteSprite()->address, "Sprites/SoundOff");
    t.Tap(*muteButton);
    EXPECT_FALSE(audio->IsMuting());
    EXPECT_EQ(MuteSprite()->address, "Sprites/SoundOn");

    // Muted once more, so that the restart below begins from the state it is expected to forget.
    t.Tap(*muteButton);
    ASSERT_TRUE(audio->IsMuting());
    // A restart: a fresh audio service and a fresh button, nothing of the mute state saved.
    t.world.Destroy(audio->gameObject());
    // From here openButton and muteButton point at destroyed objects; the rest of the test uses
    // only restarted and the new hud.
    t.world.Destroy(muteButton->Root());
    t.Frames(1);
    AudioManager& restarted = StartAudio();
    // The image is authored with the SoundOff sprite on purpose: finding SoundOn at the end proves
    // that the button set it from the unmuted state, and not that the content already had it.
    GameObject& hud = Ui("Hud", R"({"name": "Mute", "id": "self", "rect": {}, "components": [{"type": "Image", "sprite": "Sprites/SoundOff"},
        {"type": "SoundButton", "soundImage": "#self", "unMuteSprite": "Sprites/SoundOn", "muteSprite": "Sprites/SoundOff"}]})");
    t.Frames(1);
    EXPECT_FALSE(restarted.IsMuting());
    EXPECT_FALSE(restarted.SESource->Player().Mute());
    EXPECT_EQ(hud.Find("Mute")->GetComponent<Image>()->sprite->address, "Sprites/SoundOn");
}

}  // namespace
