// The fixture that plays the test room of this folder: a headless world over the room's content
// files, the main scene entered as the title scene would enter it, taps injected at the screen
// points of named objects, and the log lines, scripted events and sounds recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/audio/audio_manager.h"
#include "common/escape_room/mystery/mystery_base.h"
#include "common/escape_room/move/move_handler.h"
#include "common/escape_room/move/room_base.h"
#include "common/escape_room/room_object/object_base.h"
#include "common/escape_room/scene_managers/main_game_manager.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/item_panel_manager.h"
#include "common/escape_room/ui/move_panel.h"
#include "common/input/input_manager.h"
#include "platform/core/log.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

namespace Quillon::Testing {

// Registers every component type the test room's files name (once per process).
void RegisterRoomComponents();

class RoomPlay : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Platform::World& world() { return tw.world; }

    // Loads the main scene (or a variant); with `settle`, also waits until the loading panel
    // has faded.
    void EnterMain(bool settle = true, const std::string& scene = "test_room/Scenes/Main");
    // Writes test_room/Scenes/Variant: the main scene with `from` replaced by `to`.
    void WriteMainVariant(const std::string& from, const std::string& to);
    void Frames(int count) { tw.Frames(count); }
    void Seconds(double seconds) { tw.Seconds(seconds); }

    Platform::GameObject& Find(const std::string& path) const;
    Platform::GameObject* FindRoot(const std::string& name) const;
    void Tap(const std::string& path) { tw.Tap(Find(path)); }
    void TapUi(const std::string& path) { tw.Tap(Find(path)); }
    void Press(const std::string& path);
    void Release(const std::string& path);

    Common::Scripts::EscapeRoom::State::StateManager& Store() const;
    Common::Scripts::EscapeRoom::Tool::NotifyDictionary<std::string, int>& States() const { return Store().AllStates; }
    int State(const std::string& name) const { return std::as_const(States())[name]; }
    void SetState(const std::string& name, int value) { States()[name] = value; }
    Common::Scripts::Input::InputManager& Input() const;
    Common::Scripts::Audio::AudioManager& Audio() const;
    Common::Scripts::EscapeRoom::SceneManagers::MainGameManager& Manager() const;
    Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemPanelManager& Panel() const;

    // The view on screen (the root carrying a RoomBase).
    std::string CurrentView() const;
    // Moves with a navigation button ("Left", "Right", "Back"), or with a tap on `region`, and
    // checks that `expectedView` is then on screen.
    void MoveTo(const char* button, const std::string& expectedView, const std::string& region = "");
    bool ButtonShown(const std::string& direction) const;
    // A view template written for one test under test_room/Views/<name>, and shown in place of
    // the current view.
    void AddView(const std::string& name, const std::string& json);
    void ShowView(const std::string& name);

    std::string SpriteOf(const std::string& path) const;
    bool ColliderEnabled(const std::string& path) const;

    void TapItem(const std::string& itemName);
    std::vector<std::string> BarOrder() const;
    bool FrameShown(const std::string& itemName) const;
    std::string DetailSprite() const;
    // Closes the item detail view if it is open and waits until it is gone.
    void CloseDetailView();

    // Names of the objects that received scripted events of this name, in order.
    std::vector<std::string> EventsNamed(const std::string& eventName) const;
    // Addresses of the effect clips sounding now.
    std::vector<std::string> SoundingEffects() const;
    bool IsSounding(const std::string& address) const;
    // The log holds these lines in this order (others may come between).
    void ExpectInOrder(const std::vector<std::string>& lines) const;

    TestWorld tw;
    Platform::LogCapture log;

private:
    struct SentEvent {
        std::string target;
        std::string name;
    };
    std::vector<SentEvent> sent_;
    Platform::Subscription events_;
};

}  // namespace Quillon::Testing
