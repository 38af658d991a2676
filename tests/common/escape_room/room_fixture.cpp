/*
 * Builds a headless world over the test room's content files, enters its main scene and lets tests
 * act on objects by path. Component types are registered before any scene loads, and the event
 * subscription exists before the scene starts, so events sent while it starts are recorded too.
 * Taps, moves and view changes pass through frames of the world, so the helpers step frames before
 * a test reads the result. The recorded events pile up for the whole test, while the log is
 * emptied once after set-up and then by the tests themselves.
 */
#include "tests/common/escape_room/room_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/escape_room/menu/register_menu.h"
#include "common/escape_room/move/register_move.h"
#include "common/escape_room/mystery/register_mystery.h"
#include "common/escape_room/room_object/register_room_object.h"
#include "common/escape_room/scene_managers/register_scene_managers.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/register_state.h"
#include "common/escape_room/title/register_title.h"
#include "common/tween/tween_setting.h"
#include "common/escape_room/ui/register_room_ui.h"
#include "common/ui/register_ui.h"
#include "platform/host/headless_host.h"
#include "platform/audio/audio_source.h"
#include "platform/input/pointer_input.h"

namespace Quillon::Testing {

namespace {
namespace Scripts = Common::Scripts;
namespace ER = Common::Scripts::EscapeRoom;

}  // namespace

// The work sits in the initializer of a local static, so it runs on the first call and later
// calls, one from each test's SetUp, skip it.
void RegisterRoomComponents() {
    static const bool done = [] {
        Platform::RegisterScene2dComponents();
        Platform::RegisterInputComponents();
        Platform::RegisterAudioComponents();
        Scripts::Input::RegisterInputComponents();
        Scripts::Audio::RegisterAudioServiceComponents();
        Scripts::Tween::RegisterTweenComponents();
        ER::State::RegisterStateComponents();
        Scripts::UI::RegisterUiComponents();
        ER::Mystery::MysteryBase::RegisterMysteryComponents();
        ER::RoomObject::RegisterRoomObjectComponents();
        ER::Move::RegisterMoveComponents();
        ER::UI::RegisterRoomUiComponents();
        ER::SceneManagers::RegisterSceneManagerComponents();
        ER::UI::MainGame::Menu::RegisterMenuComponents();
        ER::UI::Title::RegisterTitleComponents();
        return true;
    }();
    (void)done;
}

void RoomPlay::SetUp() {
    RegisterRoomComponents();
    tw.content.AddFolder(SourceDir() / "content" / "app");
    tw.content.AddFolder(SourceDir() / "tests" / "common" / "escape_room");
    ::Quillon::GameManager::PlayingRoomId = "test_room";
    // The how-to has its own test; elsewhere it would cover the view.
    Platform::SaveStore::Current().Save<bool>("test_room/doWatchHowto", true);
    // The target's name is copied at once, because the object may be destroyed before the test
    // asks. An event without a target is stored with an empty name.
    events_ = world().ScriptEvents().Subscribe([this](const Platform::ScriptEvent& e) {
        sent_.push_back({e.target ? e.target->Name() : std::string(), e.name});
    });
    // An ASSERT inside EnterMain returns from EnterMain alone, so the lines after this call still
    // run when the scene fails to load.
    EnterMain();
    log.Clear();
}

// Members are destroyed in reverse order, so the world in `tw` outlives `sent_`. Ending the
// subscription here keeps a late event from being pushed into a vector that is gone.
void RoomPlay::TearDown() { events_.Dispose(); }

// Loading finishes on the first frame, and the second is the scene's own first frame. Without
// `settle` the loading panel is still up on return.
void RoomPlay::EnterMain(bool settle, const std::string& scene) {
    auto loaded = world().LoadScene(scene);
    Frames(1);
    ASSERT_TRUE(loaded.IsDone() && loaded.Value()) << "the test room's main scene did not load";
    Frames(1);
    if (settle) Seconds(1.0);
}

// Starts from Main each time, so replacements from earlier calls do not add up. Only the first
// occurrence of `from` is replaced, it must match the file's spacing exactly, and without a match
// nothing is written.
void RoomPlay::WriteMainVariant(const std::string& from, const std::string& to) {
    std::string text = tw.content.ReadText("test_room/Scenes/Main", {".json"});
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    tw.WriteContent("test_room/Scenes/Variant.json", text);
}

// Throws instead of returning null, so callers can chain on the result and a wrong path fails the
// test with a dump of the scenes.
Platform::GameObject& RoomPlay::Find(const std::string& path) const {
    Platform::GameObject* o = Platform::FindObjectByPath(tw.world, path);
    if (!o) throw std::runtime_error("no object " + path + " in\n" + Platform::DescribeScenes(tw.world));
    return *o;
}

// Unlike Find, passes a null result on, for tests that check an object is absent.
Platform::GameObject* RoomPlay::FindRoot(const std::string& name) const { return Platform::FindObjectByPath(tw.world, name); }

// Leaves the pointer down until Release, so a test can look at the state in between.
void RoomPlay::Press(const std::string& path) {
    tw.pointer.Press(*tw.pointer.ScreenPointOf(Find(path)));
    Frames(1);
}

void RoomPlay::Release(const std::string& path) {
    tw.pointer.Release(*tw.pointer.ScreenPointOf(Find(path)));
    Frames(1);
}

// The instance is looked up on every call and must exist. Keeping the reference across a new
// EnterMain could leave it pointing at a manager of the scene that was left.
ER::State::StateManager& RoomPlay::Store() const { return *ER::State::StateManager::Instance(); }
Scripts::Input::InputManager& RoomPlay::Input() const { return *Scripts::Input::InputManager::Instance(); }
Scripts::Audio::AudioManager& RoomPlay::Audio() const { return *Scripts::Audio::AudioManager::Instance(); }
ER::SceneManagers::MainGameManager& RoomPlay::Manager() const { return *ER::SceneManagers::MainGameManager::Instance(); }
ER::UI::MainGame::Item::ItemPanelManager& RoomPlay::Panel() const { return *ER::UI::MainGame::Item::ItemPanelManager::Instance(); }

std::string RoomPlay::CurrentView() const {
    std::string name;
    for (auto* room : tw.world.FindComponents<ER::Room::RoomBase>())
        if (!room->gameObject().IsDestroyRequested()) {
            // A view waiting for destruction was skipped above, so two names mean two live views.
            // The returned text equals no view name, and the caller's comparison fails showing
            // both.
            if (!name.empty()) return "two views: " + name + " and " + room->gameObject().Name();
            name = room->gameObject().Name();
        }
    return name;
}

// A null `button` selects the tap on `region`; "Left" becomes the path
// MainCanvas/MovePanel/LeftButton.
void RoomPlay::MoveTo(const char* button, const std::string& expectedView, const std::string& region) {
    if (button)
        TapUi(std::string("MainCanvas/MovePanel/") + button + "Button");
    else
        Tap(region);
    Frames(1);
    ASSERT_EQ(CurrentView(), expectedView);
}

bool RoomPlay::ButtonShown(const std::string& direction) const {
    return Find("MainCanvas/MovePanel/" + direction + "Button").ActiveSelf();
}

void RoomPlay::AddView(const std::string& name, const std::string& json) {
    tw.WriteContent("test_room/Views/" + name + ".json", json);
}

void RoomPlay::ShowView(const std::string& name) {
    // Read before the new view is made: with two live views CurrentView returns its error text,
    // which Find could not resolve.
    const std::string current = CurrentView();
    world().Instantiate("test_room/Views/" + name);
    if (!current.empty()) world().Destroy(Find(current));
    Frames(1);
    ASSERT_EQ(CurrentView(), name);
}

std::string RoomPlay::SpriteOf(const std::string& path) const {
    auto* renderer = Find(path).GetComponent<Platform::SpriteRenderer>();
    return renderer && renderer->sprite ? renderer->sprite->address : std::string();
}

bool RoomPlay::ColliderEnabled(const std::string& path) const {
    return Find(path).GetComponent<Platform::BoxCollider2D>()->Enabled();
}

// Checking first turns a missing item into a named failure rather than an exception from at().
void RoomPlay::TapItem(const std::string& itemName) {
    auto& buttons = Panel().createdItemButtons;
    ASSERT_TRUE(buttons.contains(itemName)) << itemName << " is not in the bar";
    tw.Tap(*buttons.at(itemName).Get());
}

// A button that was just removed can still be a child of the bar, so those marked for destruction
// are left out and the order is right straight after a state write.
std::vector<std::string> RoomPlay::BarOrder() const {
    std::vector<std::string> names;
    const Platform::GameObject& bar = Panel().gameObject();
    for (size_t i = 0; i < bar.ChildCount(); ++i)
        if (!bar.Child(i).IsDestroyRequested()) names.push_back(bar.Child(i).Name());
    return names;
}

bool RoomPlay::FrameShown(const std::string& itemName) const {
    auto* button = Panel().createdItemButtons.at(itemName)->GetComponent<ER::UI::MainGame::Item::ItemButton>();
    return button->frameObj->ActiveSelf();
}

std::string RoomPlay::DetailSprite() const {
    Platform::GameObject* image = tw.world.FindWithTag("ItemDetailImage");
    if (!image) return {};
    auto* picture = image->GetComponent<Platform::Image>();
    return picture && picture->sprite ? picture->sprite->address : std::string();
}

void RoomPlay::CloseDetailView() {
    if (!tw.world.FindWithTag("ItemDetailImage")) return;
    Seconds(0.5);  // let the showing tweens finish
    TapUi("ItemDetailCanvas/Body/CloseButton");
    Seconds(0.5);
    ASSERT_EQ(tw.world.FindWithTag("ItemDetailImage"), nullptr);
}

// Covers everything since SetUp. A test that loops over cases has to compare with an earlier
// count.
std::vector<std::string> RoomPlay::EventsNamed(const std::string& eventName) const {
    std::vector<std::string> targets;
    for (const SentEvent& e : sent_)
        if (e.name == eventName) targets.push_back(e.target);
    return targets;
}

std::vector<std::string> RoomPlay::SoundingEffects() const {
    std::vector<std::string> addresses;
    for (const auto& clip : Audio().SESource->Player().SoundingClips()) addresses.push_back(clip->address);
    return addresses;
}

bool RoomPlay::IsSounding(const std::string& address) const {
    const auto sounding = SoundingEffects();
    return std::find(sounding.begin(), sounding.end(), address) != sounding.end();
}

// One forward scan over the log. Each match is used up, so a line listed twice must occur twice;
// with the log a, x, b, asking for b then a fails at a.
void RoomPlay::ExpectInOrder(const std::vector<std::string>& lines) const {
    const std::vector<std::string> texts = log.Texts();
    size_t at = 0;
    for (const std::string& line : lines) {
        while (at < texts.size() && texts[at] != line) ++at;
        ASSERT_LT(at, texts.size()) << "\"" << line << "\" missing or out of order";
        ++at;
    }
}

}  // namespace Quillon::Testing
