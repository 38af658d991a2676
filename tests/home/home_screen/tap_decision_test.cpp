// A tap on a room tile, branch by branch: no network, coming soon, not released, never
// downloaded, downloaded at an older version (given the fresh record, so the version recorded
// after the update is the new one), at the current version (the title scene is asked for; here it
// cannot load, so the room-loading overlay goes and the error dialog says so), and a room the
// fresh catalogue no longer lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/escape_room/state/game_manager.h"
#include "home/player_data/contents_release_manager.h"
#include "home/ui/download_popup/download_popup_manager.h"
#include "platform/core/log.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/localisation/localised_text.h"
#include "tests/home/home_screen/home_fixture.h"

namespace {

using namespace Quillon;
using Home::Scripts::CreateRoomCatalog;
using Home::Scripts::PlayerData::ContentsReleaseManager;
using Home::Scripts::UI::DownloadPopup::DownloadPopupManager;

std::string Catalogue(const std::string& version, const std::string& date = "2026-01-01", const std::string& id = "study") {
    return R"({"AndroidVersion": "1.0.0", "RoomStatuses": [{"Id": ")" + id + R"(", "Version": ")" + version +
           R"(", "IconName": "study/Icon", "ReleaseDate": ")" + date + R"("}]})";
}

class TapDecisionTest : public Testing::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        Home::Scripts::UI::DownloadPopup::RegisterDownloadPopupComponents();
        Platform::RegisterLocalisationComponents();
        for (const char* language : {"English", "Japanese", "Korean", "Portuguese", "Spanish", "Hindi"})
            t.WriteContent(std::string("Localisation/") + language + ".json",
                           R"({"home/need_download_room": "download xxx.xxx", "home/need_update_room": "update xxx.xxx", "home/room_title": "unlock xxx"})");
        t.WriteContent("Download.json", R"({"name": "Download", "components": [{"type": "DownloadPopupManager", "explainText": "#explain"}],
            "children": [{"name": "Explain", "id": "explain", "components": [{"type": "TextLabel"}]}]})");
        t.WriteContent("WatchAd.json", R"({"name": "WatchAd", "components": [{"type": "WatchAdPopupManager", "roomNameText": "#name"}],
            "children": [{"name": "Name", "id": "name", "components": [{"type": "TextLabel"}]}]})");
        ContentsReleaseManager::Load();  // this test's save store, not an earlier one's
        t.device.SetToday({2026, 6, 15});
        OpenHome();
        GameManager::PlayingRoomId.clear();
    }

    // The tile of the stored catalogue's one room, tapped once the screen has settled (and its
    // icon has failed to load, with its own error dialog, which is closed first).
    void TapTile() {
        Settle();
        while (Platform::GameObject* iconError = t.world.FindByName("TileError")) {
            if (iconError->IsDestroyRequested()) break;
            t.world.Destroy(*iconError);
        }
        t.Frames(1);
        Platform::GameObject& row = *home->Find("All");
        Platform::GameObject& tile = row.ChildCount() > 0 ? row.Child(0) : home->Find("New")->Child(0);
        tile.GetComponent<Platform::PointerEventTrigger>()->Invoke(Platform::EventTriggerType::PointerClick, {});
        Settle();
    }
    std::string Text(const std::string& dialog, const std::string& label) const {
        return t.world.FindByName(dialog)->Find(label)->GetComponent<Platform::TextLabel>()->text;
    }
    int PlayRoomsSent() const {
        int n = 0;
        for (const auto& e : t.analytics.RecordedEvents())
            n += e.name == "playRoom" && e.parameters == Platform::AnalyticsParameters{{"roomId", std::string("study")}};
        return n;
    }
};

TEST_F(TapDecisionTest, EachBranchOpensItsOwnDialogOrTheRoom) {
    struct Case {
        const char* what;
        bool online = true;
        std::string stored;             // the catalogue the tile was built from
        std::string fresh;              // the catalogue the tap fetches
        bool released = true;
        const char* savedVersion = nullptr;
        std::vector<std::string> open;  // the dialogs open afterwards
        std::string explain;            // the download dialog's offer
        std::string recordedVersion;    // the version the download dialog will record
        bool plays = false;
    };
    const std::vector<Case> cases = {
        {"no network, even for a room coming soon", false, Catalogue("1", "2026-06-16"), Catalogue("1"), false, nullptr, {"NetError"}, "", "", false},
        {"coming soon", true, Catalogue("1", "2026-06-16"), Catalogue("1"), false, nullptr, {}, "", "", false},
        {"not released by the player", true, Catalogue("1"), Catalogue("1"), false, nullptr, {"WatchAd"}, "", "", false},
        {"never downloaded", true, Catalogue("1"), Catalogue("2"), true, nullptr, {"Download"}, "download 1.0", "2", false},
        {"downloaded before the catalogue's version changed", true, Catalogue("1"), Catalogue("2"), true, "1", {"Download"}, "update 1.0", "2", false},
        {"at the catalogue's version", true, Catalogue("2"), Catalogue("2"), true, "2", {"TileError"}, "", "", true},
        {"gone from the fresh catalogue", true, Catalogue("1"), Catalogue("1", "2026-01-01", "attic"), true, "1", {}, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.device.SetInternetReachability(c.online ? Platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : Platform::NetworkReachability::NotReachable);
        StoreCatalogue(c.stored);
        ServeCatalogue(c.fresh);
        if (c.released) ContentsReleaseManager::Release("study");
        if (c.savedVersion) t.save->Save("Version/study", std::string(c.savedVersion));
        home->GetComponent<CreateRoomCatalog>()->Create();
        const int fetches = server.RequestCount("/game_info.json");
        Platform::LogCapture log;
        const int playsBefore = PlayRoomsSent();
        TapTile();

        for (const char* dialog : {"NetError", "WatchAd", "Download", "TileError", "LoadingRoom", "Overlay"}) {
            const bool expected = std::find(c.open.begin(), c.open.end(), dialog) != c.open.end();
            EXPECT_EQ(Open(dialog), expected ? 1 : 0) << dialog;
        }
        EXPECT_EQ(log.Contains("Network is not reachable"), !c.online);
        EXPECT_EQ(server.RequestCount("/game_info.json") - fetches, c.online && c.released ? 1 : 0);
        if (!c.explain.empty()) {
            EXPECT_EQ(Text("Download", "Explain"), c.explain);
            EXPECT_EQ(t.world.FindByName("Download")->GetComponent<DownloadPopupManager>()->_roomVersion, c.recordedVersion);
        }
        if (c.open == std::vector<std::string>{"WatchAd"}) {
            EXPECT_EQ(Text("WatchAd", "Name"), "unlock ");
        }
        EXPECT_EQ(PlayRoomsSent() - playsBefore, c.plays ? 1 : 0);
        EXPECT_EQ(GameManager::PlayingRoomId, c.plays ? "study" : "");
        if (c.plays) {
            EXPECT_TRUE(log.Contains("部屋の読み込み開始: study"));
        }

        for (const auto& root : t.world.ActiveScene().roots)
            if (root.get() != home && root->Name() != "TestManager" && root->Name() != "Gate") t.world.Destroy(*root);
        t.Frames(1);
        GameManager::PlayingRoomId.clear();
    }
}

}  // namespace
