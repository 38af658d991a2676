// The authoring tools on the sample room: hot reload through the real content tool (each kind of
// edit reloads with the states, the view and the open dialogs kept; a broken edit keeps the last
// good content and says why), and the debug overlay (hit areas; the inspector's writes go through
// the state store).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>

#include "app/game/authoring_overlay.h"
#include "app/game/authoring_tools.h"
#include "app/game/game_session.h"
#include "app/game/room_reloader.h"
#include "common/escape_room/hint/hint_manager.h"
#include "common/escape_room/menu/how_to_canvas.h"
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
using Quillon::Common::Scripts::EscapeRoom::Hint::HintManager;
using Quillon::Common::Scripts::EscapeRoom::Room::RoomBase;
using Quillon::Common::Scripts::EscapeRoom::State::StateManager;
using Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemPanelManager;
using Quillon::Common::Scripts::Input::InputManager;
using Quillon::Testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Plays the sample room in a headless host and drives it as an author would, by file edits, taps
// and key presses. ReloadTest works on a copy of the sources: a test edits a file, WaitForRebuilds
// runs frames while the reloader is polled, and the test then reads the world, the faults and the
// counts of rebuilds and reloads. A reload replaces the scene, so objects have to be looked up
// again afterwards, which States and ViewOnScreen do at each call. OverlayTest edits no files; it
// toggles the overlay's layers by key and checks what they show and write.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

// `from` replaced by `to` in the file, which must hold it.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFileText(file);
    const size_t at = text.find(from);
    // A pattern the file does not hold is reported by file and text. The failure ends only this
    // helper: the calling test goes on, with the file unedited.
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    // Only the first match changes, so a pattern has to be long enough to reach the right one.
    Write(file, text.replace(at, from.size(), to));
}

// Returns a reference into the present scene, which does not outlive a reload, so call it again
// rather than keep the result. It throws where there is no store, since a fatal assertion needs a
// function that returns void; GoogleTest reports the exception as a failure.
StateManager& States(HeadlessHost& host) {
    StateManager* states = host.world().FindFirstComponent<StateManager>();
    if (!states) throw std::runtime_error("no StateManager in the scene");
    return *states;
}

// The view's name is that of the root above its RoomBase, such as North or East; with no view in
// the scene it is empty.
std::string ViewOnScreen(HeadlessHost& host) {
    const RoomBase* view = host.world().FindFirstComponent<RoomBase>();
    return view ? view->gameObject().Root().Name() : "";
}

// One frame with the key down lets the game see the press, and one with it up ends it, so that
// pressing the same key again counts as a new press.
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
        // This must stay the parent of Played(), the folder the rebuilder fills, for an edit to
        // reach the room on screen.
        options.builtRooms = dir_.Path() / "built/rooms";
        session_ = std::make_unique<GameSession>(options);
        HeadlessHost& host = session_->host();
        // The how-to of a first visit would cover the view.
        SaveStore::Current().Save("study/doWatchHowto", true);
        // A fatal failure in SetUp skips the test's body but not TearDown, which therefore has to
        // cope with a fixture only half made.
        ASSERT_TRUE(session_->Start());
        host.Seconds(2);
        reloader_ = std::make_unique<RoomReloader>(host.world(), host.content(), "study", Played(),
                                                   WatchFolder(sources_, FileWatchKind::Native),
                                                   ContentToolRebuilder({sources_, Played(), Staging(), ESCAPE_CONTENT_TOOL}));
        // The reloader is polled once a frame, so a test has to run frames for an edit to be taken
        // in. The step reads reloader_ through `this`, so no frame may run after TearDown has
        // reset it.
        host.world().AddFrameStep(FrameStep::Pointer, [this] { reloader_->Poll(); });
        // The first rebuild takes in everything, and finds nothing to change.
        WaitForRebuilds(1);
        ASSERT_EQ(reloader_->Faults(), std::vector<std::string>{});
        // From here on one rebuild has been done and no reload, so a test waits for rebuild 2
        // after its first edit and counts reloads from 0.
        ASSERT_EQ(reloader_->Reloads(), 0);
    }
    // The session quits first, because its frame step calls the reloader.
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
        // A limit in real time: the rebuild runs beside the frames, and the frames' own clock says
        // nothing about its progress. Once it has passed, the count below reports the failure.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (reloader_->Rebuilds() < count && std::chrono::steady_clock::now() < giveUp) {
            Host().Frames(1);
            // Leaves the processor to the rebuild between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The count is exact, so a surplus rebuild seen here fails as well as a missing one.
        ASSERT_EQ(reloader_->Rebuilds(), count) << "no rebuild within a minute";
        Host().Seconds(1.5);
    }

    // Declared first and so destroyed last: the session and the reloader below use files in this
    // folder.
    TempDir dir_;
    fs::path sources_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<RoomReloader> reloader_;
};

// Each kind of edit an author makes, and how the room shows it once reloaded.
struct EditCase {
    const char* name;
    std::function<void(const fs::path& sources)> edit;
    // Run after the reload, on the new scene. It holds just what is special to the case; the test
    // itself checks what all cases share.
    std::function<void(HeadlessHost& host)> check;
};

TEST_F(ReloadTest, EveryKindOfEditReloadsWithTheStatesAndTheViewKept) {
    // The picture's edit adds an attribute that draws nothing, so the file changes and the look
    // does not. Its check is empty because the texture comparison at the end of the loop covers
    // it.
    const std::vector<EditCase> cases = {
        {"picture",
         [](const fs::path& src) { Edit(src / "Sprites/Views/east.svg", "<svg ", "<svg data-edit=\"1\" "); },
         [](HeadlessHost&) {}},
        {"layout",
         [](const fs::path& src) {
             // The added tag can be looked up in the world, which shows that the edited template
             // is the one in use.
             Edit(src / "Prefabs/Views/East.json", "\"name\": \"Background\",", "\"name\": \"Background\",\n   \"tag\": \"Edited\",");
         },
         [](HeadlessHost& host) { EXPECT_NE(host.world().FindWithTag("Edited"), nullptr); }},
        {"table",
         [](const fs::path& src) {
             // The battery's address is part of the pattern so that its own entry in the list is
             // the one changed; the line break and the spaces have to match the file exactly.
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
    // Moves off North, where the room opens, so that a reload that merely started the room afresh
    // would show the wrong view.
    Host().Tap("MainCanvas/MovePanel/RightButton");
    Host().Seconds(1);
    ASSERT_EQ(ViewOnScreen(Host()), "East");

    // Starts at 1, from SetUp. The first edit brings rebuild 2 and reload 1, the fourth rebuild 5
    // and reload 4, which is why the reloads are compared with rebuilds - 1.
    int rebuilds = reloader_->Rebuilds();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A handle that reads null once its component is destroyed. The old store being gone
        // proves that the state was carried over to a new scene and not simply left standing.
        const Ref<StateManager> before(Host().world().FindFirstComponent<StateManager>());
        // Held through the reload, which keeps the old texture alive: its address cannot be taken
        // by a new one, so different textures always give different pointers below.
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
        // Both sides are true for the picture edit and false for the other three, so an unneeded
        // decode fails the test as much as a stale picture does.
        EXPECT_EQ(picture != oldPicture, std::string(c.name) == "picture");
    }
}

TEST_F(ReloadTest, AnEditedScriptRunsAfterTheReload) {
    // The inserted line uses the script's own `states` variable, and 7 is the value to recognise
    // it by once the tap on the radio has run the script.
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
    // Any ID will do, as long as the same one is removed below.
    input->AddLockID(424242);
    Edit(sources_ / "Prefabs/Views/North.json", "\"name\": \"Door\",", "\"name\": \"Door\",\n   \"tag\": \"Edited\",");
    WaitForRebuilds(2);
    // The rebuild is done and a further 1.5 seconds of frames have passed, yet the reload is still
    // put off.
    EXPECT_EQ(reloader_->Reloads(), 0);
    input->RemoveLockID(424242);
    // No new edit is needed: the waiting reload goes ahead within two frames of the lock's
    // removal.
    Host().Frames(2);
    EXPECT_EQ(reloader_->Reloads(), 1);
}

TEST_F(ReloadTest, ABrokenEditKeepsTheLastGoodContentPlayingAndSaysWhy) {
    // Set up before the edit, so that it catches what is logged about it.
    LogCapture log;
    const std::string good = ReadFileText(Played() / "Prefabs/Views/North.json");
    States(Host()).SetToAllStates("RadioOn", 1);
    Edit(sources_ / "Prefabs/Views/North.json", "\"moveMode\": \"LeftAndRight\",", "\"moveMode\": \"Sideways\",");
    // A refused build counts as a rebuild as well: the count goes to 2 while the reloads stay at
    // 0.
    WaitForRebuilds(2);
    // The template's own fault, and the scene's that places it; each logged.
    const std::string own = "study/Prefabs/Views/North.json: North: RoomBase.moveMode: unknown enumeration member 'Sideways'";
    // A reference to the reloader's own list, read here before the next edit; the check after the
    // mend asks for Faults() again.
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
    // One, not two: the broken edit led to no reload.
    EXPECT_EQ(reloader_->Reloads(), 1);
    EXPECT_NE(ReadFileText(Played() / "Prefabs/Views/North.json"), good);
    EXPECT_EQ(States(Host()).AllStates["RadioOn"], 1);
}

// Keeps the order of the scene's roots, which the dialog test compares as the stacking. Roots that
// are switched off or about to be destroyed are left out, as a closed dialog can still be in the
// list.
std::vector<std::string> RootNames(HeadlessHost& host) {
    std::vector<std::string> names;
    for (const auto& root : host.world().ActiveScene().roots)
        if (root->ActiveSelf() && !root->IsDestroyRequested()) names.push_back(root->Name());
    return names;
}

// The battery picked up, selected and shown close up, and a hint with its panel over it.
void OpenTheItemCloseUpAndAHint(HeadlessHost& host) {
    auto* items = host.world().FindFirstComponent<ItemPanelManager>();
    ASSERT_NE(items, nullptr);
    // Turning on the state is enough: the inventory watches it and adds the battery.
    States(host).SetToAllStates("GetBattery", 1);
    host.Seconds(0.5);
    // One tap selects the item, and a tap on the selected item opens its close-up. The pick-up may
    // already have done either, so each tap is made only if its result is still missing.
    if (items->selectedItemName != "Battery") items->TapButton("Battery", false);
    if (!host.world().FindWithTag(ItemPanelManager::kItemDetailImageTag)) items->TapButton("Battery", false);
    ASSERT_EQ(items->detailItemName, "Battery");
    ASSERT_EQ(items->selectedItemName, "Battery");
    auto* hints = host.world().FindFirstComponent<HintManager>();
    ASSERT_NE(hints, nullptr);
    hints->CreateHintUI("Screwdriver");
    host.Seconds(1);
}

// Empty if the object, its Image or the sprite is missing, so a caller that compares two results
// has to check first that one of them is not empty.
std::string DetailPicture(HeadlessHost& host) {
    const GameObject* image = host.world().FindByName("DetailImage");
    const Image* picture = image ? image->GetComponent<Image>() : nullptr;
    return picture && picture->sprite ? picture->sprite->address : "";
}

TEST_F(ReloadTest, TheDialogsOpenAtAReloadComeBackAsTheyWere) {
    OpenTheItemCloseUpAndAHint(Host());
    Host().world().Instantiate("Prefabs/SoundSettingCanvas");  // one of the app's own, over them
    Host().Seconds(1);
    const std::vector<std::string> roots = RootNames(Host());
    // All three have to be open beforehand, or the comparison of the roots after the reload could
    // pass with a dialog that was never there.
    ASSERT_NE(std::find(roots.begin(), roots.end(), "ItemDetailCanvas"), roots.end());
    ASSERT_NE(std::find(roots.begin(), roots.end(), "HintCanvas"), roots.end());
    ASSERT_NE(std::find(roots.begin(), roots.end(), "SoundSettingCanvas"), roots.end());
    const std::string picture = DetailPicture(Host());
    ASSERT_FALSE(picture.empty());
    // The hint's scale once it is fully open, which the restored dialog has to match.
    const Vector3 shown = Host().world().FindByName("HintCanvas")->Child(0).transform().LocalScale();
    ASSERT_NE(Host().world().FindByName("HintCanvas")->Find("Body/Container/ScrewdriverHint"), nullptr);

    // The edit has nothing to do with the dialogs, yet the whole scene is replaced and they have
    // to be opened again.
    Edit(sources_ / "Prefabs/Views/North.json", "\"name\": \"Door\",", "\"name\": \"Door\",\n   \"tag\": \"Edited\",");
    WaitForRebuilds(2);
    ASSERT_EQ(reloader_->Reloads(), 1);
    EXPECT_NE(Host().world().FindWithTag("Edited"), nullptr);
    EXPECT_EQ(RootNames(Host()), roots) << "each dialog again, in its place in the stacking";
    EXPECT_EQ(DetailPicture(Host()), picture) << "the item shown close up";
    const auto* items = Host().world().FindFirstComponent<ItemPanelManager>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->selectedItemName, "Battery") << "the inventory's selection";
    EXPECT_EQ(items->detailItemName, "Battery") << "the item the close-up is of, which scripts read";
    const GameObject* hint = Host().world().FindByName("HintCanvas");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->Find("Body/Container/ScrewdriverHint"), nullptr) << "the hint's panel, placed in it by the hint manager";
    const Vector3 again = hint->Child(0).transform().LocalScale();
    EXPECT_EQ(std::tie(again.x, again.y), std::tie(shown.x, shown.y)) << "shown as its opener shows it";
}

TEST_F(ReloadTest, ADialogWhoseTemplateIsGoneStaysClosedAndAClosedHowToStaysClosed) {
    using Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu::HowToCanvas;
    SaveStore::Current().Save("study/doWatchHowto", false);
    Host().world().Instantiate("study/Prefabs/HowToCanvas");
    Host().Seconds(1);
    // Turning past the last page closes the how-to. The bound of ten ends the loop if it stays
    // open, and the assertion after it then fails.
    for (int page = 0; page < 10 && Host().world().FindByName("HowToCanvas"); ++page) {
        Host().world().FindFirstComponent<HowToCanvas>()->NextPage();
        Host().Seconds(1);
    }
    ASSERT_EQ(Host().world().FindByName("HowToCanvas"), nullptr);
    OpenTheItemCloseUpAndAHint(Host());

    LogCapture log;
    // Only the name inside the template changes, not its file. Templates are looked for by the
    // open dialog's name, so none is found for ItemDetailCanvas.
    Edit(sources_ / "Prefabs/ItemDetailCanvas.json", "\"name\": \"ItemDetailCanvas\",", "\"name\": \"ItemCloseUp\",");
    WaitForRebuilds(2);
    ASSERT_EQ(reloader_->Reloads(), 1);
    EXPECT_TRUE(log.Contains("watch: no template of the room or the app is named 'ItemDetailCanvas' any more; that dialog is closed"));
    const std::vector<std::string> roots = RootNames(Host());
    // The close-up must be absent under its old name and its new one.
    EXPECT_EQ(std::count(roots.begin(), roots.end(), "ItemDetailCanvas") + std::count(roots.begin(), roots.end(), "ItemCloseUp"), 0);
    EXPECT_EQ(std::count(roots.begin(), roots.end(), "HintCanvas"), 1) << "the other dialog comes back";
    EXPECT_EQ(std::count(roots.begin(), roots.end(), "HowToCanvas"), 0);
    EXPECT_EQ(Host().world().FindFirstComponent<ItemPanelManager>()->detailItemName, "") << "no close-up, so no item shown close up";
}

TEST_F(ReloadTest, AnOpenHowToComesBackOnThePageItWasOn) {
    using Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu::HowToCanvas;
    SaveStore::Current().Save("study/doWatchHowto", false);  // a first visit's how-to, not seen to its end
    Host().world().Instantiate("study/Prefabs/HowToCanvas");
    Host().Seconds(1);
    // Two turns from page 1 lead to page 3, so a how-to merely opened afresh would be on the wrong
    // page.
    for (int turn = 0; turn < 2; ++turn) {
        Host().world().FindFirstComponent<HowToCanvas>()->NextPage();
        Host().Seconds(1);
    }
    ASSERT_EQ(Host().world().FindFirstComponent<HowToCanvas>()->currentPage, 3);

    Edit(sources_ / "Prefabs/Views/North.json", "\"name\": \"Door\",", "\"name\": \"Door\",\n   \"tag\": \"Edited\",");
    WaitForRebuilds(2);
    ASSERT_EQ(reloader_->Reloads(), 1);
    const std::vector<std::string> roots = RootNames(Host());
    ASSERT_EQ(std::count(roots.begin(), roots.end(), "HowToCanvas"), 1);
    // Taken after the reload, so the lambda below reads the new object; the assertion above has
    // made sure there is one.
    GameObject& howTo = *Host().world().FindByName("HowToCanvas");
    EXPECT_EQ(howTo.GetComponent<HowToCanvas>()->currentPage, 3);
    const auto alpha = [&](const char* page) { return howTo.Find(std::string("Body/") + page)->GetComponent<CanvasGroup>()->alpha; };
    EXPECT_EQ(alpha("Page3"), 1.0f) << "the page it was on is shown";
    EXPECT_EQ(alpha("Page1"), 0.0f);
    howTo.GetComponent<HowToCanvas>()->NextPage();
    Host().Seconds(1);
    EXPECT_EQ(alpha("Page4"), 1.0f) << "and it turns on from there";
    EXPECT_EQ(alpha("Page3"), 0.0f);
}

// The debug overlay on the room's main scene, as `escape play --debug` starts it.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Plays the build's output directly, as these tests change no content; only the save data
        // goes to a folder of its own.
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

// What the hit-area layer names: the names on the areas (by area, with their boxes in screen
// pixels) and those listed for want of room.
struct ShownNames {
    // Entry i belongs to entry i of `boxes`; NamesShown adds to both in step.
    std::vector<std::string> onAreas;
    std::vector<Rect> boxes;
    // One text holding all the listed names, empty when there are none.
    std::string unnamed;
};

ShownNames NamesShown(const GameObject& layer) {
    ShownNames shown;
    const GameObject* names = layer.Find("Names");
    // A missing Names object counts as no names.
    for (size_t i = 0; names && i < names->ChildCount(); ++i) {
        const GameObject& label = names->Child(i);
        shown.onAreas.push_back(label.GetComponent<TextLabel>()->text);
        const RectData& r = *label.transform().RectIfAny();
        // Label positions grow upwards from the top left corner, so they are negative down the
        // screen, and the minus turns them into distances from the top: a label at y -300 gives a
        // box that starts at 300.
        shown.boxes.push_back({r.anchoredPosition.x, -r.anchoredPosition.y, r.size.x, r.size.y});
    }
    if (const GameObject* list = layer.Find("Unnamed/Text")) shown.unnamed = list->GetComponent<TextLabel>()->text;
    return shown;
}

// Every area that takes a tap is named once, on the screen and over no other name.
void ExpectEveryAreaNamedReadably(const GameObject& layer, Vector2 screen) {
    const ShownNames shown = NamesShown(layer);
    for (const auto& area : PointerInput::Current().HitAreas()) {
        const std::string& name = area.object->Name();
        const bool onArea = std::find(shown.onAreas.begin(), shown.onAreas.end(), name) != shown.onAreas.end();
        // The two answers have to differ: a name stands on an area or in the list, and both or
        // neither is a failure.
        EXPECT_NE(onArea, shown.unnamed.find(name) != std::string::npos) << name;
    }
    for (size_t i = 0; i < shown.boxes.size(); ++i) {
        const Rect& a = shown.boxes[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= screen.x && a.y + a.height <= screen.y) << shown.onAreas[i];
        // Starting at i + 1 takes each pair once and no box against itself.
        for (size_t j = i + 1; j < shown.boxes.size(); ++j) {
            const Rect& b = shown.boxes[j];
            // The strict comparisons let boxes touch: one from x 0 with width 10 and one starting
            // at 10 do not overlap, as 10 < 10 is false.
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                << shown.onAreas[i] << " over " << shown.onAreas[j];
        }
    }
}

TEST_F(OverlayTest, TheHitAreasKeyNamesEveryObjectThatTakesTaps) {
    PressKey(Host(), AuthoringOverlay::kHitAreasKey);
    GameObject* layer = FindObjectByPath(Host().world(), "AuthoringOverlay/HitAreas");
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->ActiveInHierarchy());
    ASSERT_EQ(layer->Find("Areas")->ChildCount(), PointerInput::Current().HitAreas().size());
    const ShownNames shown = NamesShown(*layer);
    EXPECT_EQ(shown.unnamed, "") << "the view has room for every name";
    for (const char* name : {"Door", "Radio", "LeftButton", "RightButton", "MenuButton", "HintButton", "SoundButton", "SoundSettingButton"})
        EXPECT_NE(std::find(shown.onAreas.begin(), shown.onAreas.end(), name), shown.onAreas.end()) << name;
    ExpectEveryAreaNamedReadably(*layer, PointerInput::Current().ScreenSize());
    // The names are drawn over the areas, and take no taps from them.
    Host().Tap("North/Radio");
    Host().Frames(2);
    EXPECT_EQ(States(Host()).AllStates["RadioOn"], 1);
    // The same key turns the layer off; it is hidden rather than destroyed, so `layer` can still
    // be asked.
    PressKey(Host(), AuthoringOverlay::kHitAreasKey);
    EXPECT_FALSE(layer->ActiveInHierarchy());
}

TEST_F(OverlayTest, NamesOfSmallAdjacentAreasShrinkMoveAsideOrAreListedButNeverOverlap) {
    // A keypad of tiny keys side by side at the top of the screen, with long names.
    GameObject& pad = Host().world().CreateObject("Keypad");
    pad.transform().EnsureRect() = {{}, {}, {0, 0}, {1, 1}, {0.5f, 0.5f}};
    pad.AddComponent<Canvas>().sortingOrder = 100;
    for (int i = 0; i < 12; ++i) {
        GameObject& key = Host().world().CreateObject(std::string("CombinationKey") + static_cast<char>('A' + i), &pad);
        RectData& r = key.transform().EnsureRect();
        // Anchor and pivot are both the top left corner, so the position below is that of the
        // key's own top left corner, with y negative downwards.
        r.anchorMin = r.anchorMax = {0, 1};
        r.pivot = {0, 1};
        // Steps of 24 with keys 22 wide leave gaps of 2: the first key runs from 20 to 42, and the
        // twelfth starts at 20 + 24 * 11 = 284.
        r.anchoredPosition = {20.0f + 24 * static_cast<float>(i), -300};
        r.size = {22, 22};
        // An Image is enough to make the key a hit area.
        key.AddComponent<Image>();
    }
    PressKey(Host(), AuthoringOverlay::kHitAreasKey);
    const GameObject* layer = FindObjectByPath(Host().world(), "AuthoringOverlay/HitAreas");
    ASSERT_NE(layer, nullptr);
    const ShownNames shown = NamesShown(*layer);
    EXPECT_NE(shown.unnamed, "") << "twelve long names cannot all sit beside keys this small";
    // Some names still have to find a place: listing them all would pass the overlap check without
    // showing one on its key.
    EXPECT_GE(std::count_if(shown.onAreas.begin(), shown.onAreas.end(), [](const std::string& n) { return n.rfind("CombinationKey", 0) == 0; }), 2);
    ExpectEveryAreaNamedReadably(*layer, PointerInput::Current().ScreenSize());
}

TEST_F(OverlayTest, TheInspectorWritesThroughTheStateStoreSoTheRoomFollows) {
    PressKey(Host(), AuthoringOverlay::kInspectorKey);
    StateManager& states = States(Host());
    std::vector<int> seen;
    // The callback writes into `seen` by reference, so `seen` is declared first and outlives the
    // watch.
    auto watch = states.AllStates.RegistCallback("GetBattery", [&seen](const int& v) { seen.push_back(v); });
    const std::string panel = "AuthoringOverlay/Inspector/Panel/";

    // A state turned on: its watchers hear it, and the inventory, which watches it, shows the battery.
    Host().Tap(panel + "GetBattery");
    // A single entry: registering the callback did not report the value the state already had.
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
    // Read rather than assumed, so the steps hold whatever the dial starts at.
    const int dial = states.AllStates["SafeDial1"];
    // The steps run in order, each from where the last left off: a dial at 4 would go to 5, 6 and
    // back to 5. GetBattery, on since the tap above, goes back to 0.
    for (const Step& step : std::vector<Step>{{"GetBattery", "GetBattery", 0},
                                              {"SafeDial1/More", "SafeDial1", dial + 1},
                                              {"SafeDial1/More", "SafeDial1", dial + 2},
                                              {"SafeDial1/Less", "SafeDial1", dial + 1}}) {
        Host().Tap(panel + step.row);
        EXPECT_EQ(states.AllStates[step.state], step.expected) << step.row;
    }
    // The battery's watcher heard both of its own changes and nothing from the dial.
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));

    // An item's obtained-once flag turns over and is saved, as the inventory saves it.
    Host().Tap(panel + "Item Note");
    // The one tap has to change the flag in memory, checked here, and in the save store, checked
    // next.
    EXPECT_TRUE(states.ItemFirstGetStates.at("Note"));
    EXPECT_TRUE(SaveStore::Current().Load<SaveBoolMap>("study/ItemFirstGetStates").at("Note"));
}

}  // namespace
