// The key and release dialogs of the app content over the local ad network: a completed video in
// the watch-advert dialog releasing the room (saved, reported, the list rebuilt, the confirmation
// with the room's title), a dialog closed first releasing nothing, one video reaching every open
// watch button, the key grant in the release dialog with its amount labels and the key count
// label following, and a missing key grant file granting nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ads/ad_manager.h"
#include "common/player_data/key_manager.h"
#include "common/player_data/save_keys.h"
#include "common/tween/tween_setting.h"
#include "home/ui/key_dialogs/key_dialogs.h"
#include "home/ui/key_dialogs/room_dialogs.h"
#include "home/ui/key_dialogs/room_list_rebuild.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "platform/localisation/localised_text.h"
#include "platform/settings/deployment_settings.h"
#include "tests/common/ui/button_fixture.h"

namespace {

using namespace Quillon;
using Common::Scripts::Ads::AdNetwork::AdManager;
using Common::Scripts::Ads::AdNetwork::RewardTargetType;
using Common::Scripts::PlayerData::KeyManager;
using Common::Scripts::Save::SaveKeys;
using Home::Scripts::Object::RoomStatus;
using Home::Scripts::UI::WatchAdPopup::WatchAdPopupManager;
using Platform::GameObject;
using Platform::SaveBoolMap;

// Stands in for the home screen's room list: counts the rebuilds a release asks for.
class CountingRoomList : public Platform::Component, public Home::Scripts::RoomListRebuild {
public:
    void Create() override { ++rebuilds; }
    int rebuilds = 0;
};

// Sets only the id and the English and Japanese titles, so the other titles keep their defaults;
// the Korean part of the language test relies on that. The Japanese title holds a line break to
// show that it becomes a space.
RoomStatus Room(std::string id, std::string english) {
    RoomStatus room;
    room.Id = std::move(id);
    room.Name_EN = std::move(english);
    room.Name_JP = "書斎\nからの脱出";
    return room;
}

// Builds a run with its own ad network and keeps the three things the tests look at: the AdManager
// that videos are completed through, the room list that counts rebuilds, and the captured log.
// `ads` and `list` stay null until SetUp has created their objects.
class KeyDialogsTest : public Testing::ButtonFixture {
protected:
    // The ad network has to be given to the run builder, because the run is built in the base
    // constructor, before this class's own members exist.
    KeyDialogsTest()
        : ButtonFixture([](Platform::RunBuilder& run) {
              Platform::DeploymentSettings settings;
              settings.ads.android = {"top-id", "bottom-id", "inter-id", "video-id"};
              run.Settings(settings).Ads(std::make_unique<Platform::SimulatedAdNetwork>(Platform::SimulatedAdSettings{
                  .loadLatencySeconds = 0.5, .fill = true, .initializationSeconds = 0.1, .interstitialSeconds = 5, .rewardedSeconds = 10}));
          }) {}
    // The component types are registered before the first Instantiate, because content names its
    // components by type string. The test AdManager and the room list must also exist before a
    // test opens a dialog.
    void SetUp() override {
        ButtonFixture::SetUp();
        Common::Scripts::Tween::RegisterTweenComponents();
        Common::Scripts::Ads::AdNetwork::RegisterAdsComponents();
        Platform::RegisterLocalisationComponents();
        Home::Scripts::UI::RegisterKeyDialogsComponents();
        Platform::ComponentBuilder<CountingRoomList>("CountingRoomList", "CountingRoomList").Register();
        // The dialogs as the app ships them, with the app's pictures and terms.
        t.content.AddFolder(ESCAPE_BUILT_APP_CONTENT);
        t.WriteContent("TestAdManager.json", R"({"name": "AdManager", "components": [{"type": "AdManager", "_doUseVideo": true}]})");
        ads = t.world.Instantiate("TestAdManager").GetComponent<AdManager>();
        // No dialog is handed this list. The rebuild counts in the tests show that a release finds
        // it in the world.
        list = &t.world.CreateObject("RoomList").AddComponent<CountingRoomList>();
        t.FramesWithAds(1);
    }

    // Init runs between Instantiate and the first frame, so the dialog already knows its room when
    // that frame is processed. The reference must not be used once the dialog has closed.
    GameObject& OpenWatchAd(const RoomStatus& room) {
        GameObject& dialog = t.world.Instantiate("Prefabs/WatchAdPopup");
        dialog.GetComponent<WatchAdPopupManager>()->Init(room);
        t.FramesWithAds(1);
        return dialog;
    }
    GameObject& Open(const std::string& address) {
        GameObject& dialog = t.world.Instantiate(address);
        t.FramesWithAds(1);
        return dialog;
    }
    // A video completed for any target; the AdManager publishes it on the next frame.
    void CompleteVideo(RewardTargetType target = RewardTargetType::GetKey) {
        // Pushing into the subject directly skips loading, showing and closing a video, so a test
        // can complete one at once and for any target. The frame that follows is what carries it
        // to the open dialogs.
        ads->compWatchVideoAdSubject.OnNext(target);
        t.FramesWithAds(1);
    }
    // Searches only the roots of the active scene. A root whose destruction has been requested may
    // still be in that list, so it is left out and a dialog counts as closed from the request on.
    std::vector<GameObject*> Dialogs(const std::string& name) const {
        std::vector<GameObject*> out;
        for (const auto& root : t.world.ActiveScene().roots)
            if (root->Name() == name && !root->IsDestroyRequested()) out.push_back(root.get());
        return out;
    }
    static std::string Text(GameObject& dialog, const std::string& path) {
        GameObject* o = dialog.Find(path);
        // A wrong path fails with the path and the dialog's name instead of dereferencing null.
        if (!o) throw std::runtime_error("no " + path + " in " + dialog.Name());
        return o->GetComponent<Platform::TextLabel>()->text;
    }
    // As a player does: once the dialog's showing animation has let input through.
    void Tap(GameObject& button) {
        // Waits at most 120 frames. If input is still blocked then, the tap is sent anyway and the
        // test's own expectations show the failure.
        for (int i = 0; i < 120 && Blocked(); ++i) t.FramesWithAds(1);
        t.Tap(button);
        t.FramesWithAds(1);
    }
    // The empty map is the default for a save without the key, so a test in which nothing was
    // released compares against an empty map.
    SaveBoolMap Released() const { return t.save->Load<SaveBoolMap>(SaveKeys::CONTENTS_RELEASE_STATUS, {}); }
    void WriteGrant(const std::string& text) { Testing::WriteFile(t.dataDir.Path() / "get_key_num.json", text); }

    // The same network object the constructor gave to the run, so a test can act as the viewer of
    // a video that the AdManager shows.
    Platform::SimulatedAdNetwork& network = t.run->Get<Platform::SimulatedAdNetwork>();
    AdManager* ads = nullptr;
    CountingRoomList* list = nullptr;
    Platform::LogCapture log;
};

// The one test here that goes through the real path: wait for the rewarded ad to exist and be
// loaded, tap, watch, close. `rewardedAd` is checked for null first because it may not have been
// created yet.
TEST_F(KeyDialogsTest, AWatchedVideoReleasesTheRoomAndShowsItAsPlayable) {
    GameObject& dialog = OpenWatchAd(Room("study", "The\nStudy"));
    EXPECT_EQ(Text(dialog, "Body/RoomName"), "Watch a short video to unlock “The Study”.") << "the title's line break is one space";

    // The player taps the watch button and watches the video on the screen to its end.
    for (int i = 0; i < 600 && !(ads->rewardedAd && ads->rewardedAd->IsLoaded()); ++i) t.FramesWithAds(1);
    Tap(*dialog.Find("Body/WatchButton"));
    t.FramesWithAds(1);
    ASSERT_TRUE(network.IsCovering());
    // Reaching the end earns the reward and closing uncovers the screen; a video closed early
    // would give no reward. The frames after it bring the result to the dialog.
    network.WatchToEnd();
    network.CloseVideo();
    t.FramesWithAds(3);

    EXPECT_EQ(Released(), (SaveBoolMap{{"study", true}}));
    EXPECT_EQ(list->rebuilds, 1);
    const auto events = t.analytics.RecordedEvents();
    ASSERT_FALSE(events.empty());
    // Only the newest event is checked, so events recorded earlier in the run do not matter.
    EXPECT_EQ(events.back().name, "downloadRoom");
    EXPECT_EQ(events.back().parameters.size(), 1u);
    EXPECT_EQ(std::get<std::string>(events.back().parameters.at("roomId")), "study");
    EXPECT_TRUE(Dialogs("WatchAdPopup").empty());
    ASSERT_EQ(Dialogs("UnlockRoomPopup").size(), 1u);
    GameObject& confirmation = *Dialogs("UnlockRoomPopup")[0];
    EXPECT_EQ(Text(confirmation, "Body/RoomName"), "“The Study” is ready to play!");

    Tap(*confirmation.Find("Body/OkButton"));
    EXPECT_TRUE(Dialogs("UnlockRoomPopup").empty()) << "closed at once, without tweens";
}

// The title is chosen by the language set when each dialog opens. An empty title still replaces
// the placeholder, so the quotation marks stand with nothing between them.
TEST_F(KeyDialogsTest, TheTitleIsTakenInTheCurrentLanguageAndAnEmptyOneLeavesNothing) {
    t.localisation.SetCurrentLanguage("Japanese");
    GameObject& japanese = OpenWatchAd(Room("study", "The Study"));
    EXPECT_EQ(Text(japanese, "Body/RoomName"), "動画を見て「書斎 からの脱出」を解放しよう！");
    t.localisation.SetCurrentLanguage("Korean");  // the record has no Korean title
    GameObject& korean = OpenWatchAd(Room("attic", "The Attic"));
    EXPECT_EQ(Text(korean, "Body/RoomName"), "짧은 동영상을 보고 ‘’ 방을 열어 보세요.");
    CompleteVideo();
    // One video releases both open dialogs, so there are two confirmations; at() throws if the
    // second is absent.
    EXPECT_EQ(Text(*Dialogs("UnlockRoomPopup").at(1), "Body/RoomName"), "이제 ‘’ 방을 플레이할 수 있어요!");
}

TEST_F(KeyDialogsTest, OneVideoReachesEveryOpenWatchButtonAndAClosedDialogReleasesNothing) {
    OpenWatchAd(Room("a", "A"));
    OpenWatchAd(Room("b", "B"));
    GameObject& closed = OpenWatchAd(Room("c", "C"));
    // Closed before the video completes, so room "c" must be absent from the saved map below, not
    // merely false.
    Tap(*closed.Find("Body/CloseButton"));
    EXPECT_EQ(Dialogs("WatchAdPopup").size(), 2u);

    CompleteVideo(RewardTargetType::WatchHint);  // whatever the video was watched for
    EXPECT_EQ(Released(), (SaveBoolMap{{"a", true}, {"b", true}}));
    // One rebuild for each released room: two rooms, two rebuilds, although there was a single
    // video.
    EXPECT_EQ(list->rebuilds, 2);
    EXPECT_EQ(Dialogs("UnlockRoomPopup").size(), 2u);
    EXPECT_TRUE(Dialogs("WatchAdPopup").empty());

    CompleteVideo();
    EXPECT_EQ(Released().size(), 2u) << "the confirmations have no watch button";
}

TEST_F(KeyDialogsTest, TheReleaseDialogGrantsTheFilesAmountAndTheGetKeyDialogGrantsNothing) {
    WriteGrant(R"({"Num": 3})");
    // Adds two keys to an empty save, so the starting count is 2 and a grant can be told apart
    // from a plain overwrite.
    KeyManager::Get(2);
    GameObject& getKey = Open("Prefabs/GetKeyPopoup");
    GameObject& release = Open("Prefabs/ReleaseContentsPopup");
    EXPECT_EQ(Text(getKey, "Body/Amount/Num"), "<size=40>×</size>3");
    EXPECT_EQ(Text(release, "Body/Amount/Num"), "<size=40>×</size>3");
    EXPECT_EQ(Text(getKey, "Body/KeyCounter/Count"), "2");

    CompleteVideo();
    // 2 keys plus the file's 3 make 5. If the get-key dialog granted as well, the count would be
    // 8.
    EXPECT_EQ(KeyManager::Load(), 5) << "the release dialog's grant, and nothing from the get-key dialog";
    EXPECT_EQ(Text(getKey, "Body/KeyCounter/Count"), "5") << "the key count label follows at once";
    ASSERT_EQ(Dialogs("GetReward").size(), 1u);
    EXPECT_EQ(Text(*Dialogs("GetReward")[0], "Body/Amount/Num"), "<size=40>×</size>3");
    EXPECT_EQ(Text(*Dialogs("GetReward")[0], "Body/KeyCounter/Count"), "5");
    EXPECT_EQ(Dialogs("GetKeyThanks").size(), 1u) << "the get-key dialog's follow-up";
    EXPECT_EQ(Dialogs("GetKeyPopoup").size(), 1u) << "the dialogs stay open for another video";
    EXPECT_EQ(Dialogs("ReleaseContentsPopup").size(), 1u);

    for (const char* dialog : {"GetReward", "GetKeyThanks"}) {
        Tap(*Dialogs(dialog)[0]->Find("Body/OkButton"));
        EXPECT_TRUE(Dialogs(dialog).empty()) << dialog;
    }
}

// Without the file the amount label stays as it was authored, the video grants nothing, and the
// release dialog stays open with no reward dialog.
TEST_F(KeyDialogsTest, WithoutAKeyGrantFileTheLabelsKeepTheirTextAndNoKeysAreGranted) {
    GameObject& release = Open("Prefabs/ReleaseContentsPopup");
    EXPECT_EQ(Text(release, "Body/Amount/Num"), "");
    CompleteVideo();
    EXPECT_EQ(KeyManager::Load(), 0);
    // Load gives 0 here, which a saved zero would give too; the missing key proves that nothing
    // was written.
    EXPECT_FALSE(t.save->KeyExists(SaveKeys::GEM_NUM));
    EXPECT_TRUE(Dialogs("GetReward").empty());
    EXPECT_EQ(Dialogs("ReleaseContentsPopup").size(), 1u);
    // The message must appear exactly once and name the component, its object path and the file,
    // so that a missing file can be traced from the log.
    EXPECT_EQ(log.Count("ReleaseContentsPopup.WatchButton on ReleaseContentsPopup/Body/WatchButton: no keys granted: cannot read the key grant file " +
                        (t.dataDir.Path() / "get_key_num.json").string()),
              1);
}

TEST(PutTitleIntoTest, EveryPlaceholderTakesTheTitleOnOneLine) {
    struct Case {
        const char* text;
        const char* title;
        const char* expected;
    };
    // "A\r\nB" becomes "A B", so a two-character line break gives one space. The title "xxx" in
    // "[xxx]" shows that inserted text is not searched again for placeholders. Line breaks in the
    // surrounding text are kept; only those of the title are replaced.
    for (const Case& c : {Case{"Play xxx!", "The\nStudy", "Play The Study!"}, Case{"xxx and xxx", "A\r\nB", "A B and A B"},
                          Case{"xxx", "", ""}, Case{"no placeholder", "T", "no placeholder"},
                          Case{"[xxx]", "xxx", "[xxx]"}, Case{"line\nbreak xxx", "T", "line\nbreak T"}})
        EXPECT_EQ(Home::Scripts::UI::PutTitleInto(c.text, c.title), c.expected) << c.text;
}

}  // namespace
