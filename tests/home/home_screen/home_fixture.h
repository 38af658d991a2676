// A home screen for tests: the catalogue served over HTTP on 127.0.0.1 as the content server
// would, a HomeManager and a CreateRoomCatalog with its three rows, and small stand-in templates
// for the tile and the dialogs, so a test sees which of them the screen opens. The content server
// has no manifest, so icons do not load and each tile opens its error dialog, "TileError".
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/constants/test_manager.h"
#include "home/home_manager/home_manager.h"
#include "home/room_catalog/create_room_catalog.h"
#include "home/ui/key_dialogs/key_dialogs.h"
#include "home/ui/room_item/room_item.h"
#include "platform/settings/deployment_settings.h"
#include "tests/common/ui/button_fixture.h"
#include "tests/support/test_http_server.h"

namespace Quillon::Testing {

struct ServedCatalogue {
    TestHttpServer server;
};

class HomeFixture : public ServedCatalogue, public ButtonFixture {
protected:
    HomeFixture()
        : ButtonFixture([this](Platform::RunBuilder& run) {
              Platform::DeploymentSettings settings;
              settings.contentServerUrl = server.BaseUrl();
              run.Settings(settings);
          }) {}

    void SetUp() override {
        ButtonFixture::SetUp();
        Common::Scripts::RegisterConstantsComponents();
        Home::Scripts::RegisterHomeManagerComponents();
        Home::Scripts::RegisterRoomCatalogComponents();
        Home::Scripts::UI::RoomItem::RegisterRoomItemComponents();
        Home::Scripts::UI::RegisterKeyDialogsComponents();
        server.Serve("/get_key_num.json", Reply(R"({"Num": 3})"));
        for (const char* dialog : {"Overlay", "NeedUpdate", "CommonError", "TileError", "WatchAd", "Download", "LoadingRoom"})
            t.WriteContent(std::string(dialog) + ".json", std::string(R"({"name": ")") + dialog + R"(", "components": []})");
        t.WriteContent("LoadingRoom.json", R"({"name": "LoadingRoom", "tag": "LoadingRoomCanvas", "components": []})");
        t.WriteContent("NetError.json", R"({"name": "NetError", "tag": "NetworkErrorCanvas", "components": []})");
        t.WriteContent("Badge.json", R"({"name": "Badge", "components": []})");
        t.WriteContent("Tile.json", R"({"name": "Tile", "rect": {"size": [300, 420]}, "components": [{"type": "Image"},
            {"type": "RoomItem", "commonErrorPrefab": "TileError", "watchAdPopupPrefab": "WatchAd", "downloadPopupPrefab": "Download",
             "loadingRoomPrefab": "LoadingRoom", "loadingPrefab": "Overlay", "roomNameTextComponent": "#title"}],
            "children": [{"name": "Title", "id": "title", "rect": {}, "components": [{"type": "TextLabel"}]}]})");
        t.WriteContent("TestManager.json", R"({"name": "TestManager", "components": [{"type": "TestManager"}]})");
        testManager = t.world.Instantiate("TestManager").GetComponent<TestManager>();
    }

    // The home scene's managers; the HomeManager starts its initialisation on the next frame.
    void OpenHome() {
        t.WriteContent("HomeScreen.json", R"({"name": "HomeScreen", "rect": {}, "components": [{"type": "Canvas"},
            {"type": "HomeManager", "bgmClip": "Music/Title", "needUpdatePrefab": "NeedUpdate", "loadingPrefab": "Overlay", "networkErrorPrefab": "NetError",
             "commonErrorPrefab": "CommonError"},
            {"type": "CreateRoomCatalog", "roomItemPrefab": "Tile", "newRoomListTran": "#new", "popularRoomListTran": "#popular",
             "allRoomListTran": "#all"}],
            "children": [{"name": "New", "id": "new", "rect": {}}, {"name": "Popular", "id": "popular", "rect": {}},
                         {"name": "All", "id": "all", "rect": {}}]})");
        home = &t.world.Instantiate("HomeScreen");
    }

    // Frames until no task runs any more (downloads answer from another thread), at most 30 s.
    void Settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            t.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (t.world.RunningTaskCount() > 0 && std::chrono::steady_clock::now() < end);
        t.Frames(1);
    }

    // The room ids of a row's tiles, in order.
    std::vector<std::string> Row(const std::string& name) const {
        std::vector<std::string> ids;
        Platform::GameObject& row = *home->Find(name);
        for (size_t i = 0; i < row.ChildCount(); ++i)
            if (!row.Child(i).IsDestroyRequested()) ids.push_back(row.Child(i).GetComponent<Home::Scripts::UI::RoomItem::RoomItem>()->_roomStatus.Id);
        return ids;
    }
    // How many of the named root objects are open.
    int Open(const std::string& name) const {
        int n = 0;
        for (const Platform::Scene* scene : {&t.world.PersistentScene(), &t.world.ActiveScene()})
            for (const auto& root : scene->roots) n += root->Name() == name && !root->IsDestroyRequested();
        return n;
    }

    static TestHttpServer::Reply Reply(std::string body, int status = 200) {
        TestHttpServer::Reply r;
        r.body = std::move(body);
        r.status = status;
        return r;
    }
    void ServeCatalogue(const std::string& json) { server.Serve("/game_info.json", Reply(json)); }
    void StoreCatalogue(const std::string& json) { WriteFile(t.dataDir.Path() / "game_info.json", json); }

    TestManager* testManager = nullptr;
    Platform::GameObject* home = nullptr;
};

}  // namespace Quillon::Testing
