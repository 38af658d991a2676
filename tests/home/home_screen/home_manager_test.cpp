// The home initialisation under its connecting overlay: no network, an app older than the
// catalogue allows, a version that is not one, the notice that cannot be had, a good catalogue,
// and no catalogue at all; the catalogue, key grant and manifest fetched at once; and the network
// error dialog kept to one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "tests/home/home_screen/home_fixture.h"

namespace {

using namespace Quillon;
using Home::Scripts::HomeManager;

std::string Catalogue(const std::string& androidVersion, bool notify) {
    return R"({"AndroidVersion": ")" + androidVersion + R"(", "DoDisplayNotify": )" + (notify ? "true" : "false") +
           R"(, "RoomStatuses": [{"Id": "study", "Version": "1", "IconName": "study/Icon", "ReleaseDate": "2026-01-01"}]})";
}

class HomeManagerTest : public Testing::HomeFixture {};

TEST_F(HomeManagerTest, TheInitialisationEndsInTheListOrInTheDialogThatSaysWhyNot) {
    struct Case {
        const char* what;
        bool online;
        const char* appVersion;
        const char* required;
        bool notify;
        const char* dialog;  // the one dialog the screen shows, if any
        bool listed;
    };
    for (const Case& c : {Case{"no network", false, "1.0.2", "1.0.2", false, "NetError", false},
                          {"app too old", true, "1.0.1", "1.0.2", false, "NeedUpdate", false},
                          {"required version malformed", true, "1.0.2", "1.0", false, "CommonError", false},
                          {"app version malformed", true, "1.0", "1.0.2", false, "CommonError", false},
                          {"notice not on the server", true, "1.0.2", "1.0.2", true, "NetError", true},
                          {"playable", true, "1.10.0", "1.9.0", false, nullptr, true}}) {
        SCOPED_TRACE(c.what);
        t.device.SetInternetReachability(c.online ? Platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : Platform::NetworkReachability::NotReachable);
        t.device.SetAppVersion(c.appVersion);
        ServeCatalogue(Catalogue(c.required, c.notify));
        const int fetchesBefore = server.RequestCount("/game_info.json");
        Platform::LogCapture log;
        OpenHome();
        Settle();

        EXPECT_TRUE(audio->IsPlayBGM()) << "the home music plays whatever follows";
        EXPECT_EQ(Open("Overlay"), 0) << "the connecting overlay is removed";
        EXPECT_EQ(server.RequestCount("/game_info.json") - fetchesBefore, c.online ? 1 : 0);
        for (const char* dialog : {"NetError", "NeedUpdate", "CommonError"})
            EXPECT_EQ(Open(dialog), c.dialog && std::string(c.dialog) == dialog ? 1 : 0) << dialog;
        EXPECT_EQ(Row("All"), c.listed ? std::vector<std::string>{"study"} : std::vector<std::string>{});
        if (!c.online) {
            EXPECT_TRUE(log.Contains("Network is not reachable"));
        }
        if (std::string(c.dialog ? c.dialog : "") == "CommonError") {
            bool named = false;
            for (const auto& line : log.Lines())
                named = named || (line.level == Platform::LogLevel::Error && line.text.find("\"1.0\"") != std::string::npos);
            EXPECT_TRUE(named) << "an error line names the malformed version";
        }
        t.world.Destroy(*home);
        for (const char* dialog : {"NetError", "NeedUpdate", "CommonError", "TileError"})
            while (Platform::GameObject* o = t.world.FindByName(dialog)) {
                if (o->IsDestroyRequested()) break;
                t.world.Destroy(*o);
            }
        t.Frames(2);
    }
}

TEST_F(HomeManagerTest, TheCatalogueTheKeyGrantAndTheContentManifestAreAskedForAtOnce) {
    // The catalogue is slow to come: what else the screen needs is asked for meanwhile.
    Testing::TestHttpServer::Reply slow = Reply(Catalogue("1.0.0", false));
    slow.delaySeconds = 30;  // cut short when the test ends
    ServeCatalogue("");
    server.Serve("/game_info.json", slow);
    OpenHome();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each request is counted when the server has read it, so wait for all four, in whatever order they come.
    const auto allAsked = [&] {
        for (const char* path : {"/game_info.json", "/get_key_num.json", "/manifest.json", "/manifest.json.sig"})
            if (server.RequestCount(path) == 0) return false;
        return true;
    };
    while (!allAsked() && std::chrono::steady_clock::now() < end) {
        t.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(server.RequestCount("/game_info.json"), 1);
    EXPECT_EQ(server.RequestCount("/get_key_num.json"), 1);
    EXPECT_EQ(server.RequestCount("/manifest.json"), 1);
    EXPECT_EQ(server.RequestCount("/manifest.json.sig"), 1);
    EXPECT_EQ(Open("Overlay"), 1) << "the catalogue is still on its way";
}

TEST_F(HomeManagerTest, WithoutAnyCatalogueTheInitialisationEndsUnderTheOverlay) {
    ServeCatalogue("");  // replaced by a failing answer below
    server.Serve("/game_info.json", Reply("down", 503));
    OpenHome();
    Settle();
    EXPECT_EQ(Open("Overlay"), 1);
    EXPECT_EQ(Row("All"), std::vector<std::string>{});
}

TEST_F(HomeManagerTest, TheNetworkErrorDialogIsShownOnceAtATimeAndAgainAfterItIsClosed) {
    t.device.SetInternetReachability(Platform::NetworkReachability::NotReachable);
    OpenHome();
    Settle();
    HomeManager& manager = *home->GetComponent<HomeManager>();
    Platform::LogCapture log;
    manager.DisplayNetworkErrorCanvas();
    manager.DisplayNetworkErrorCanvas();
    EXPECT_EQ(Open("NetError"), 1);
    EXPECT_EQ(log.Count("ネットワークに接続して下さいダイアログ表示"), 2);

    t.world.Destroy(*t.world.FindWithTag("NetworkErrorCanvas"));
    manager.DisplayNetworkErrorCanvas();  // closed in this frame: a new one opens
    t.Frames(1);
    EXPECT_EQ(Open("NetError"), 1);
}

}  // namespace
