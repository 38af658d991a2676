// The authoring tools on the sample room: hot reload through the real content tool (each kind of
// edit reloads with the states and the view kept; a broken edit keeps the last good content and
// says why), and the debug overlay (hit areas; the inspector's writes go through the state store).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "app/game/authoring_overlay.h"
#include "app/game/authoring_tools.h"
#include "app/game/game_session.h"
#include "app/game/room_reloader.h"
#include "common/escape_room/move/room_base.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/item_panel_manager.h"
#include "common/input/input_manager.h"
#include "platform/core/log.h"
#include "platform/files/file_bytes.h"
#include "platform/input/keyboard_input.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/sprite.h"
#include "platform/scene2d/components2d.h"
#include "platform/save/save_store.h"
#include "tests/support/test_world.h"
#include "tests/support/watched_room.h"

using namespace Quillon::Game;
using namespace Quillon::Platform;
using Quillon::Common::Scripts::EscapeRoom::Room::RoomBase;
using Quillon::Common::Scripts::EscapeRoom::State::StateManager;
using Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemPanelManager;
using Quillon::Common::Scripts::Input::InputManager;
using Quillon::Testing::TempDir;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

// `from` replaced by `to` in the file, which must hold it.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFileText(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    Write(file, text.replace(at, from.size(), to));
}

StateManager& States(HeadlessHost& host) {
    StateManager* states = host.world().FindFirstComponent<StateManager>();
    if (!states) throw std::runtime_error("no StateManager in the scene");
    return *states;
}

std::string ViewOnScreen(HeadlessHost& host) {
    const RoomBase* view = host.world().FindFirstComponent<RoomBase>();
    return view ? view->gameObject().Root().Name() : "";
}

void PressKey(HeadlessHost& host, KeyCode key) {
    KeyboardInput::Current().Press(key);
    host.Frames(1);
    KeyboardInput::Current().Release(key);
    host.Frames(1);
}

// The sample room as an author has it: its sources, and the build's output of them played and
// staged, in a folder of its own so that edits touch nothing of the build.
class ReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Quillon::Testing::WatchedRoomCopy copy = Quillon::Testing::CopyRoomForWatching(dir_.Path(), ESCAPE_BUILT_CONTENT, "study");
        sources_ = copy.sources;

        SessionOptions options{ESCAPE_BUILT_CONTENT, dir_.Path() / "data", "study", "study/Scenes/Main", ""};
        options.builtRooms = dir_.Path() / "built/rooms";
        session_ = std::make_unique<GameSession>(options);
        HeadlessHost& host = session_->host();
        // The how-to of a first visit would cover the view.
        SaveStore::Current().Save("study/doWatchHowto", true);
        ASSERT_TRUE(session_->Start());
        host.Seconds(2);
        reloader_ = std::make_unique<RoomReloader>(host.world(), host.content(), "study", Played(),
                                                   WatchFolder(sources_, FileWatchKind::Native),
                                                   ContentToolRebuilder({sources_, Played(), Staging(), ESCAPE_CONTENT_TOOL}));
        host.world().AddFrameStep(FrameStep::Pointer, [this] { reloader_->Poll(); });
        // The first rebuild takes in everything, and finds nothing to change.
        WaitForRebuilds(1);
        ASSERT_EQ(reloader_->Faults(), std::vector<std::string>{});
        ASSERT_EQ(reloader_->Reloads(), 0);
    }
    void TearDown() override {
        if (session_) session_->Quit();
        reloader_.reset();  // waits for a rebuild still running
    }

    fs::path Played() const { return dir_.Path() / "built/rooms/study"; }
    fs::path Staging() const { return dir_.Path() / "staging/rooms/study"; }
    HeadlessHost& Host() { return session_->host(); }

    // Frames run (as the window's would) until `count` rebuilds are done, then until the reload
    // they started has put the scene and the view in place.
    void WaitForRebuilds(int count) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (reloader_->Rebuilds() < count && std::chrono::steady_clock::now() < giveUp) {
            Host().Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(reloader_->Rebuilds(), count) << "no rebuild within a minute";
        Host().Seconds(1.5);
    }

    TempDir dir_;
    fs::path sources_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<RoomReloader> reloader_;
};

// Each kind of edit an author makes, and how the room shows it once reloaded.
struct EditCase {
    const char* name;
    std::function<void(const fs::path& sources)> edit;
    std::function<void(HeadlessHost& host)> check;
};

TEST_F(ReloadTest, EveryKindOfEditReloadsWithTheStatesAndTheViewKept) {
    const std::vector<EditCase> cases = {
        {"picture",
         [](const fs::path& src) { Edit(src / "Sprites/Views/east.svg", "<svg ", "<svg data-edit=\"1\" "); },
         [](HeadlessHost&) {}},
        {"layout",
         [](const fs::path& src) {
             Edit(src / "Prefabs/Views/East.json", "\"name\": \"Background\",", "\"name\": \"Background\",\n   \"tag\": \"Edited\",");
         },
         [](HeadlessHost& host) { EXPECT_NE(host.world().FindWithTag("Edited"), nullptr); }},
        {"table",
         [](const fs::path& src) {
             Edit(src / "Scenes/Main.json", "\"study/Prefabs/Items/Battery\",\n           \"isOpenDetailView\": true",
                  "\"study/Prefabs/Items/Battery\",\n           \"isOpenDetailView\": false");
         },
         [](HeadlessHost& host) {
             const auto* items = host.world().FindFirstComponent<ItemPanelManager>();
             ASSERT_NE(items, nullptr);
             for (const auto& item : items->itemList)
                 if (item.itemName == "Battery") {
                     EXPECT_FALSE(item.isOpenDetailView);
                 }
         }},
        {"terms",
         [](const fs::path& src) { Edit(src / "Localisation/English.json", "\"Need a hint?\"", "\"Stuck?\""); },
         [](HeadlessHost& host) { EXPECT_EQ(host.localisation().Translate("study/hint_menu/title"), "Stuck?"); }},
    };
    // Where the author stands and what the room holds, before any edit.
    States(Host()).SetToAllStates("PaintingMoved", 1);
    Host().Tap("MainCanvas/MovePanel/RightButton");
    Host().Seconds(1);
    ASSERT_EQ(ViewOnScreen(Host()), "East");

    int rebuilds = reloader_->Rebuilds();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<StateManager> before(Host().world().FindFirstComponent<StateManager>());
        const std::shared_ptr<const Texture> oldPicture =
            Host().world().FindByName("Background")->GetComponent<SpriteRenderer>()->sprite->texture;
        c.edit(sources_);
        WaitForRebuilds(++rebuilds);
        EXPECT_EQ(reloader_->Faults(), std::vector<std::string>{});
        EXPECT_EQ(reloader_->Reloads(), rebuilds - 1);
        c.check(Host());
        EXPECT_EQ(ViewOnScreen(Host()), "East");
        EXPECT_EQ(before.Get(), nullptr) << "the scene was not loaded again";
        EXPECT_EQ(States(Host()).AllStates["PaintingMoved"], 1);
        // A picture edited is drawn from its new file; one not edited is the one decoded before.
        const auto picture = Host().world().FindByName("Background")->GetComponent<SpriteRenderer>()->sprite->texture;
        EXPECT_EQ(picture != oldPicture, std::string(c.name) == "picture");
    }
}

TEST_F(ReloadTest, AnEditedScriptRunsAfterTheReload) {
    Edit(sources_ / "Scripts/radio.lua", "    local audio = AudioManager.Instance\n",
         "    local audio = AudioManager.Instance\n    states:SetToAllStates(\"BoxRed\", 7)\n");
    WaitForRebuilds(2);
    ASSERT_EQ(reloader_->Faults(), std::vector<std::string>{});
    Host().Tap("North/Radio");
    Host().Frames(2);
    EXPECT_EQ(States(Host()).AllStates["BoxRed"], 7);
}

TEST_F(ReloadTest, AReloadWaitsForTheInputGateToOpen) {
    // An animation holds the gate: replacing the scene under it would leave its lock held.
    auto* input = Host().world().FindFirstComponent<InputManager>();
    ASSERT_NE(input, nullptr);
    input->AddLockID(424242);
    Edit(sources_ / "Prefabs/Views/North.json", "\"name\": \"Door\",", "\"name\": \"Door\",\n   \"tag\": \"Edited\",");
    WaitForRebuilds(2);
    EXPECT_EQ(reloader_->Reloads(), 0);
    input->RemoveLockID(424242);
    Host().Frames(2);
    EXPECT_EQ(reloader_->Reloads(), 1);
}

TEST_F(ReloadTest, ABrokenEditKeepsTheLastGoodContentPlayingAndSaysWhy) {
    LogCapture log;
    const std::string good = ReadFileText(Played() / "Prefabs/Views/North.json");
    States(Host()).SetToAllStates("RadioOn", 1);
    Edit(sources_ / "Prefabs/Views/North.json", "\"moveMode\": \"LeftAndRight\",", "\"moveMode\": \"Sideways\",");
    WaitForRebuilds(2);
    // The template's own fault, and the scene's that places it; each logged.
    const std::string own = "study/Prefabs/Views/North.json: North: RoomBase.moveMode: unknown enumeration member 'Sideways'";
    const std::vector<std::string>& faults = reloader_->Faults();
    EXPECT_NE(std::find(faults.begin(), faults.end(), own), faults.end());
    for (const std::string& fault : faults) EXPECT_TRUE(log.Contains("watch: " + fault)) << fault;
    // Nothing reached the played folder, nothing was reloaded, and the room goes on as it was.
    EXPECT_EQ(ReadFileText(Played() / "Prefabs/Views/North.json"), good);
    EXPECT_EQ(reloader_->Reloads(), 0);
    EXPECT_EQ(States(Host()).AllStates["RadioOn"], 1);
    Host().Tap("MainCanvas/MovePanel/RightButton");
    Host().Seconds(1);
    EXPECT_EQ(ViewOnScreen(Host()), "East");

    // Mended, it plays.
    Edit(sources_ / "Prefabs/Views/North.json", "\"moveMode\": \"Sideways\",", "\"moveMode\": \"Back\",");
    WaitForRebuilds(3);
    EXPECT_EQ(reloader_->Faults(), std::vector<std::string>{});
    EXPECT_EQ(reloader_->Reloads(), 1);
    EXPECT_NE(ReadFileText(Played() / "Prefabs/Views/North.json"), good);
    EXPECT_EQ(States(Host()).AllStates["RadioOn"], 1);
}

// The debug overlay on the room's main scene, as `escape play --debug` starts it.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<GameSession>(SessionOptions{ESCAPE_BUILT_CONTENT, data_.Path(), "study", "study/Scenes/Main", ""});
        SaveStore::Current().Save("study/doWatchHowto", true);
        StartAuthoringTools(Host(), {true, "study", std::nullopt});
        ASSERT_TRUE(session_->Start());
        Host().Seconds(2);
    }
    HeadlessHost& Host() { return session_->host(); }
    TempDir data_;
    std::unique_ptr<GameSession> session_;
};

TEST_F(OverlayTest, TheHitAreasKeyNamesEveryObjectThatTakesTaps) {
    PressKey(Host(), AuthoringOverlay::kHitAreasKey);
    GameObject* layer = FindObjectByPath(Host().world(), "AuthoringOverlay/HitAreas");
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->ActiveInHierarchy());
    std::vector<std::string> shown, taking;
    for (size_t i = 0; i < layer->ChildCount(); ++i) shown.push_back(layer->Child(i).Find("Name")->GetComponent<TextLabel>()->text);
    for (const auto& area : PointerInput::Current().HitAreas()) taking.push_back(area.object->Name());
    EXPECT_EQ(shown, taking);
    for (const char* name : {"Door", "Radio", "LeftButton", "RightButton", "MenuButton"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name;
    // The names are drawn over the areas, and take no taps from them.
    Host().Tap("North/Radio");
    Host().Frames(2);
    EXPECT_EQ(States(Host()).AllStates["RadioOn"], 1);
    PressKey(Host(), AuthoringOverlay::kHitAreasKey);
    EXPECT_FALSE(layer->ActiveInHierarchy());
}

TEST_F(OverlayTest, TheInspectorWritesThroughTheStateStoreSoTheRoomFollows) {
    PressKey(Host(), AuthoringOverlay::kInspectorKey);
    StateManager& states = States(Host());
    std::vector<int> seen;
    auto watch = states.AllStates.RegistCallback("GetBattery", [&seen](const int& v) { seen.push_back(v); });
    const std::string panel = "AuthoringOverlay/Inspector/Panel/";

    // A state turned on: its watchers hear it, and the inventory, which watches it, shows the battery.
    Host().Tap(panel + "GetBattery");
    EXPECT_EQ(seen, std::vector<int>{1});
    // The battery's first pick-up opens its detail view, which holds the input gate meanwhile.
    Host().Seconds(1.5);
    EXPECT_TRUE(Host().world().FindFirstComponent<ItemPanelManager>()->createdItemButtons.contains("Battery"));
    EXPECT_EQ(FindObjectByPath(Host().world(), panel + "GetBattery")->GetComponent<TextLabel>()->text, "GetBattery  1");

    struct Step {
        std::string row;
        std::string state;
        int expected;
    };
    const int dial = states.AllStates["SafeDial1"];
    for (const Step& step : std::vector<Step>{{"GetBattery", "GetBattery", 0},
                                              {"SafeDial1/More", "SafeDial1", dial + 1},
                                              {"SafeDial1/More", "SafeDial1", dial + 2},
                                              {"SafeDial1/Less", "SafeDial1", dial + 1}}) {
        Host().Tap(panel + step.row);
        EXPECT_EQ(states.AllStates[step.state], step.expected) << step.row;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));

    // An item's obtained-once flag turns over and is saved, as the inventory saves it.
    Host().Tap(panel + "Item Note");
    EXPECT_TRUE(states.ItemFirstGetStates.at("Note"));
    EXPECT_TRUE(SaveStore::Current().Load<SaveBoolMap>("study/ItemFirstGetStates").at("Note"));
}

}  // namespace
