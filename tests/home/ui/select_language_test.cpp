// The language selection dialog: the current language's button in the selected colour, a button
// switching, saving and announcing its language and recolouring, the close button, the home
// menu's button that opens the dialog, and the authoring faults the dialog tolerates.
#include <gtest/gtest.h>

#include "common/language/language_manager.h"
#include "common/tween/tween_setting.h"
#include "home/ui/menu_popup/language_button.h"
#include "home/ui/select_language_popup/select_language.h"
#include "platform/core/log.h"
#include "platform/localisation/localised_text.h"
#include "tests/common/ui/button_fixture.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::LanguageManager;
using Quillon::Common::Scripts::Types::LanguageType;
using Quillon::Home::Scripts::UI::SelectLanguagePopup::SelectLanguage;

namespace {

// Must equal the colours the dialog puts on its buttons, since Selected compares against both and
// reports a button that has neither.
const Color kSelected{1.0f, 0.1607843f, 0.0f, 1.0f};
const Color kUnselected{0.1372549f, 0.145098f, 0.2117647f, 1.0f};
// The index is the language's position in the dialog's button list: Korean is 2 and Hindi is 5.
// Each name also serves as object name, id, label and button value in the written content.
const char* const kNames[] = {"English", "Japanese", "Korean", "Portuguese", "Spanish", "Hindi"};

// Writes its own small dialog instead of using shipped content, opens it in Korean, and collects
// each announced language in `published`.
class SelectLanguageTest : public Quillon::Testing::ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        Quillon::Common::Scripts::Tween::RegisterTweenComponents();
        RegisterLocalisationComponents();
        Quillon::Home::Scripts::UI::SelectLanguagePopup::RegisterSelectLanguagePopupComponents();
        Quillon::Home::Scripts::UI::MenuPopup::RegisterMenuPopupComponents();
        // Only English and Hindi get a text for the title's term. Korean has none on purpose, so
        // the title falls back to English until Hindi is chosen.
        t.WriteContent("Localisation/English.json", R"({"app/language": "Language"})");
        t.WriteContent("Localisation/Hindi.json", R"({"app/language": "भाषा"})");
        languages = LanguageManager::OnLanguageChanged().Subscribe([this](LanguageType l) { published.push_back(l); });
        // Sets the language on the localisation itself, after the subscription is in place. The
        // opening test still expects an empty `published`, so this way of setting it must not
        // announce anything.
        t.localisation.SetCurrentLanguage("Korean");
    }
    // The handler captures this fixture and writes to `published`, so it is dropped before the
    // fixture goes away.
    void TearDown() override { languages.Dispose(); }

    // A dialog with `count` language buttons (each an image with a text label below it).
    void WriteDialog(int count, bool withSelectLanguage = true) {
        // Builds the buttons and the references to them side by side, so that both lists have the
        // same order. `count` must be from 1 to 6: kNames has six entries, and the children array
        // puts a comma after the last button.
        std::string buttons, refs;
        for (int i = 0; i < count; ++i) {
            // The buttons are 150 apart and 120 high, at 700, 550 and so on down to -50 for the
            // sixth. The gap of 30 keeps a tap on one button from touching its neighbour.
            buttons += std::string(i ? "," : "") + R"({"name": ")" + kNames[i] + R"(", "id": ")" + kNames[i] + R"(",
                "rect": {"anchoredPosition": [0, )" + std::to_string(700 - 150 * i) + R"(], "size": [600, 120]},
                "components": [{"type": "Image"}, {"type": "SelectLanguagePopup.LanguageButton", "myButton": ")" + kNames[i] + R"("}],
                "children": [{"name": "Label", "rect": {}, "components": [{"type": "TextLabel", "text": ")" + kNames[i] + R"("}]}]})";
            // "#English" refers to the object with that id, which is why each button gets an id as
            // well as a name.
            refs += std::string(i ? "," : "") + "\"#" + kNames[i] + "\"";
        }
        // Without this component the language buttons are still there, but nothing on the root can
        // recolour them.
        const std::string select = withSelectLanguage ? R"(, {"type": "SelectLanguage", "languageButtonImages": [)" + refs + "]}" : "";
        t.WriteContent("Dialog.json", R"({"name": "Dialog", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"})" +
                                          select + R"(], "children": [)" + buttons + R"(,
            {"name": "Title", "rect": {"anchoredPosition": [0, 850], "size": [600, 100]},
             "components": [{"type": "TextLabel"}, {"type": "LocalisedText", "term": "app/language"}]},
            {"name": "Close", "rect": {"anchoredPosition": [400, 850], "size": [100, 100]},
             "components": [{"type": "Image"}, {"type": "SelectLanguagePopup.CloseButton"}]}]})");
    }
    GameObject& OpenDialog(int count = 6, bool withSelectLanguage = true) {
        WriteDialog(count, withSelectLanguage);
        GameObject& dialog = t.world.Instantiate("Dialog");
        // The buttons have their colours after this frame, so tests can call Selected straight
        // away.
        t.Frames(1);
        return dialog;
    }
    // The language positions whose button and label have the selected colour.
    std::vector<int> Selected(GameObject& dialog) {
        // Goes through all six names whatever the dialog's size and skips those it lacks. Besides
        // collecting positions it checks each button it finds: the label must match the image, and
        // the image must have one of the two known colours.
        std::vector<int> selected;
        for (int i = 0; i < 6; ++i) {
            GameObject* button = dialog.Find(kNames[i]);
            if (!button) continue;
            const Color image = button->GetComponent<Image>()->color;
            const Color label = button->Find("Label")->GetComponent<TextLabel>()->color;
            EXPECT_EQ(image, label) << kNames[i] << ": the label takes the button's colour";
            if (image == kSelected) selected.push_back(i);
            else EXPECT_EQ(image, kUnselected) << kNames[i];
        }
        return selected;
    }

    Subscription languages;
    std::vector<LanguageType> published;
};

TEST_F(SelectLanguageTest, OpeningColoursExactlyTheCurrentLanguagesButton) {
    GameObject& dialog = OpenDialog();
    EXPECT_EQ(Selected(dialog), (std::vector<int>{2}));
    EXPECT_TRUE(published.empty()) << "opening changes nothing";
}

TEST_F(SelectLanguageTest, AButtonSwitchesSavesAnnouncesAndRecolours) {
    GameObject& dialog = OpenDialog();
    GameObject& title = *dialog.Find("Title");
    EXPECT_EQ(title.GetComponent<TextLabel>()->text, "Language") << "Korean has no text: English is shown";
    t.Tap(*dialog.Find("Hindi"));
    EXPECT_EQ(t.localisation.CurrentLanguage(), "Hindi");
    EXPECT_EQ(t.save->Load<std::string>("SelectedLanguage"), "Hindi");
    EXPECT_EQ(published, (std::vector<LanguageType>{LanguageType::Hindi}));
    EXPECT_EQ(Selected(dialog), (std::vector<int>{5}));
    EXPECT_EQ(title.GetComponent<TextLabel>()->text, "भाषा") << "the dialog's own texts follow at once";

    // A second tap on the language already chosen is not filtered out: it is announced once more
    // and the colours stay the same.
    t.Tap(*dialog.Find("Hindi"));
    EXPECT_EQ(published, (std::vector<LanguageType>{LanguageType::Hindi, LanguageType::Hindi})) << "the same language announces again";
    EXPECT_EQ(Selected(dialog), (std::vector<int>{5}));
}

TEST_F(SelectLanguageTest, TheCloseButtonRemovesTheDialogAtOnce) {
    GameObject& dialog = OpenDialog();
    // The Ref turns false when the object is destroyed, whereas the plain reference must not be
    // touched after the tap.
    const Ref<GameObject> ref(&dialog);
    t.Tap(*dialog.Find("Close"));
    EXPECT_FALSE(ref) << "gone by the end of the click's frame, without tweens";
}

TEST_F(SelectLanguageTest, TheHomeMenuButtonOpensTheDialog) {
    GameObject& menu = Ui("Menu", R"({"name": "Language", "rect": {"size": [200, 100]},
        "components": [{"type": "Image"}, {"type": "MenuPopup.LanguageButton", "selectLanguagePrefab": "Dialog"}]})");
    // The dialog's content has to be in place before the tap that instantiates it by name.
    WriteDialog(6);
    t.Frames(1);
    t.Tap(*menu.Find("Language"));
    // The tap returns no dialog, so it is found through its component. The plain search also shows
    // that it exists before another frame has run.
    SelectLanguage* select = t.world.FindFirstComponent<SelectLanguage>();
    ASSERT_NE(select, nullptr);
    GameObject* dialog = &select->gameObject();
    EXPECT_EQ(dialog->Parent(), nullptr) << "a new root";
    t.Frames(1);
    EXPECT_EQ(Selected(*dialog), (std::vector<int>{2}));
}

TEST_F(SelectLanguageTest, AShortListColoursWhatItHasAndADialogWithoutSelectLanguageStillSwitches) {
    GameObject& shortDialog = OpenDialog(3);
    EXPECT_EQ(Selected(shortDialog), (std::vector<int>{2}));
    // This dialog has no Hindi button to tap, so the test makes the two calls itself: change the
    // language, then recolour. Hindi is position 5 in a list of three, so all three buttons must
    // end up unselected.
    LanguageManager::ChangeLanguage(LanguageType::Hindi);
    shortDialog.GetComponent<SelectLanguage>()->ChangeButtonColor(LanguageType::Hindi);
    EXPECT_TRUE(Selected(shortDialog).empty()) << "Hindi has no position: nothing selected, no error";
    // The next dialog has buttons with the same names and places, so this one is removed first and
    // given a frame to go.
    t.world.Destroy(shortDialog);
    t.Frames(1);

    // Started only now, so that the search below sees just the messages of the dialog without
    // SelectLanguage.
    LogCapture log;
    GameObject& bare = OpenDialog(6, false);
    t.Tap(*bare.Find("Spanish"));
    EXPECT_EQ(t.save->Load<std::string>("SelectedLanguage"), "Spanish") << "the language changes";
    bool named = false;
    // Looks for a part of the message only, so the wording around it may change.
    for (const std::string& line : log.Texts()) named = named || line.find("has no SelectLanguage on its root") != std::string::npos;
    EXPECT_TRUE(named) << "the recolouring fails with an error";
}

}  // namespace
