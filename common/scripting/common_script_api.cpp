/*
 * Registers the classes and functions through which room scripts reach the framework. Each Bind
 * function describes one area to a builder and ends with Register, and RegisterCommonScriptApi
 * runs them all after the platform's own registration. Most entries point straight at C++ methods;
 * lambdas stand in where a script needs another form, such as a puzzle verdict as text or a sound
 * chosen by its name. The Instance getters ask the singleton when they run, so no manager has to
 * exist at registration.
 */
#include "common/scripting/common_script_api.h"

#include <optional>
#include <string>

#include "common/audio/audio_manager.h"
#include "common/escape_room/menu/how_to_canvas.h"
#include "common/escape_room/move/move_handler.h"
#include "common/escape_room/mystery/mystery_base.h"
#include "common/escape_room/room_object/object_base.h"
#include "common/escape_room/scene_managers/clear_room.h"
#include "common/escape_room/scene_managers/main_game_manager.h"
#include "common/escape_room/state/notify_dictionary.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/item_panel_manager.h"
#include "common/input/input_manager.h"
#include "common/tween/tween_setting.h"
#include "common/ui/script_event_timer.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"
#include "platform/scripting/platform_script_api.h"
#include "platform/scripting/script_api.h"

namespace Quillon::Common::Scripts::Scripting {
namespace {

using Platform::ScriptClassBuilder;
using StateTable = EscapeRoom::Tool::NotifyDictionary<std::string, int>;

// `table[name]` reads a state (a name the room does not declare is an error naming it);
// `table[name] = value` writes it and notifies every subscriber of that state at once.
void BindStateTable() {
    // std::as_const picks the const operator[] for reads, which keeps them apart from the
    // non-const one that assignments go through.
    ScriptClassBuilder<StateTable>("NotifyDictionary")
        .Indexer([](StateTable& table, const std::string& key) { return std::as_const(table)[key]; },
                 [](StateTable& table, const std::string& key, int value) { table[key] = value; })
        .Method("ContainsKey", [](StateTable& table, const std::string& key) { return table.contains(key); })
        .Register();
}

void BindStateManager() {
    using EscapeRoom::State::StateManager;
    // AllStates is a member of the manager, so the script gets its address together with the
    // manager's Life(). A copy would take the script's writes without the room's own table
    // changing.
    ScriptClassBuilder<StateManager>("StateManager")
        .StaticProperty("Instance", [] { return StateManager::Instance(); })
        .Property("AllStates", [](StateManager& m) { return Platform::Bound<StateTable>{&m.AllStates, m.Life()}; })
        .Method("SetToAllStates", &StateManager::SetToAllStates)
        .Method("SaveStates", &StateManager::SaveStates)
        .Register();
}

// A puzzle's verdict on the answer as it stands, by the name the log uses for it.
std::string AnswerName(EscapeRoom::Mystery::MysteryBase::ChoosingMysteryBase::AnswerState state) {
    using State = EscapeRoom::Mystery::MysteryBase::ChoosingMysteryBase::AnswerState;
    // Without a default label the compiler can warn when a new state has no name here.
    switch (state) {
        case State::Mistake: return "Mistake";
        case State::Correct: return "Correct";
        case State::Complete: return "Complete";
    }
    // Reached only by a value that is none of the three states. It counts as a wrong answer, so it
    // cannot pass for a solved puzzle.
    return "Mistake";
}

std::string AnswerName(EscapeRoom::Mystery::MysteryBase::CombinationMysteryBase::AnswerState state) {
    using State = EscapeRoom::Mystery::MysteryBase::CombinationMysteryBase::AnswerState;
    // Any state other than Complete becomes "Mistake", so a script gets just two verdicts from a
    // combination puzzle and never "Correct".
    return state == State::Complete ? "Complete" : "Mistake";
}

void BindRoomPlay() {
    using EscapeRoom::Move::MoveHandler;
    using EscapeRoom::RoomObject::ObjectBase;
    using EscapeRoom::UI::MainGame::Item::ItemPanelManager;
    using namespace EscapeRoom::Mystery::MysteryBase;
    ScriptClassBuilder<ObjectBase>("ObjectBase").Method("IsValidTouch", &ObjectBase::IsValidTouch).Register();
    // JudgeCorrectAnswer is wrapped because scripts compare the verdict as text. Renaming a string
    // in AnswerName therefore breaks the scripts that test for it.
    ScriptClassBuilder<ChoosingMysteryBase>("ChoosingMysteryBase")
        .Method("ContinuousPlayback", &ChoosingMysteryBase::ContinuousPlayback)
        .Method("JudgeCorrectAnswer", [](ChoosingMysteryBase& p) { return AnswerName(p.JudgeCorrectAnswer()); })
        .Field("userAnswer", &ChoosingMysteryBase::userAnswer)
        .Register();
    ScriptClassBuilder<CombinationMysteryBase>("CombinationMysteryBase")
        .Method("ContinuousPlayback", &CombinationMysteryBase::ContinuousPlayback)
        .Method("JudgeCorrectAnswer", [](CombinationMysteryBase& p) { return AnswerName(p.JudgeCorrectAnswer()); })
        .Register();
    ScriptClassBuilder<MoveHandler>("MoveHandler").Method("MoveRoom", &MoveHandler::MoveRoom).Register();
    using EscapeRoom::UI::MainGame::Menu::HowToCanvas;
    // currentPage is given a getter alone; NextPage is the entry offered here for turning pages.
    ScriptClassBuilder<HowToCanvas>("HowToCanvas")
        .Method("NextPage", &HowToCanvas::NextPage)
        .Property("currentPage", [](HowToCanvas& h) { return h.currentPage; })
        .Register();
    // The two item names are bound as the members themselves, so no method of the manager runs in
    // between.
    ScriptClassBuilder<ItemPanelManager>("ItemPanelManager")
        .StaticProperty("Instance", [] { return ItemPanelManager::Instance(); })
        .Method("AddItem", &ItemPanelManager::AddItem)
        .Method("RemoveItem", &ItemPanelManager::RemoveItem)
        .Method("TapButton", &ItemPanelManager::TapButton)
        .Field("selectedItemName", &ItemPanelManager::selectedItemName)
        .Field("detailItemName", &ItemPanelManager::detailItemName)
        .Register();
}

// The room's scene flow: the record of the escape, and the time played that the content saves
// before it leaves the main scene for its clear scene.
void BindSceneFlow() {
    using EscapeRoom::SceneManagers::MainGameManager;
    // Clear is bound as a static function and needs no object, while the timer entries belong to a
    // MainGameManager instance.
    ScriptClassBuilder<ClearRoom>("ClearRoom").StaticFunction("Clear", &ClearRoom::Clear).Register();
    ScriptClassBuilder<MainGameManager>("MainGameManager")
        .StaticProperty("Instance", [] { return MainGameManager::Instance(); })
        .Property("PlayingTimer", &MainGameManager::PlayingTimer)
        .Method("SaveTimer", &MainGameManager::SaveTimer)
        .Register();
}

void BindInput() {
    using Input::InputManager;
    // Both properties are bound with the manager's setters, not as plain fields, because the
    // setters also recompute the gate. A script that sets IsAnimating to true closes input at once
    // and has to set it back to false; the lock ids are not offered here.
    ScriptClassBuilder<InputManager>("InputManager")
        .StaticProperty("Instance", [] { return InputManager::Instance(); })
        .Property("IsAnimating", &InputManager::IsAnimating, &InputManager::SetIsAnimating)
        .Property("IsLoadingScene", &InputManager::IsLoadingScene, &InputManager::SetIsLoadingScene)
        .Register();
}

// A sound named with a '/' is a clip of the room's content ("study/Audio/Creak"); a bare name is
// one of the app's built-in sounds, as the framework's callers name them.
bool IsContentAddress(const std::string& name) { return name.find('/') != std::string::npos; }

std::shared_ptr<const Platform::AudioClip> ContentClip(const std::string& address) {
    // Asked for on each call and not kept, so a clip comes from the content the world holds at
    // that moment.
    Platform::ContentSource* content = Platform::World::Current().Content();
    // Raised as a script error that names the clip, instead of calling through a null pointer.
    if (!content) throw Platform::ScriptError("no content is loaded to play '" + address + "' from");
    return content->LoadAsset<Platform::AudioClip>(address);
}

void BindAudio() {
    using Audio::AudioManager;
    ScriptClassBuilder<AudioManager>("AudioManager")
        .StaticProperty("Instance", [] { return AudioManager::Instance(); })
        .Method("BGMLoadAndPlay",
                [](AudioManager& audio, const std::string& name) {
                    // The test picks the overload: an address is loaded into a clip first, a bare
                    // name goes on as text. Being one conditional expression, it needs both
                    // overloads to have compatible return types.
                    IsContentAddress(name) ? audio.BGMLoadAndPlay(ContentClip(name)) : audio.BGMLoadAndPlay(name);
                })
        .Method("BGMStop", &AudioManager::BGMStop)
        .Method("IsPlayBGM", &AudioManager::IsPlayBGM)
        .Method("SEPlayOneShot",
                [](AudioManager& audio, const std::string& name) {
                    // As with BGM, a failed content lookup throws before the audio manager is
                    // called.
                    IsContentAddress(name) ? audio.SEPlayOneShot(ContentClip(name)) : audio.SEPlayOneShot(name);
                })
        .Register();
}

// A start with an event name sends that event to `receiver` at the end; without one it is the
// plain start room content uses.
void BindTweens() {
    using Tween::TweenSetting;
    ScriptClassBuilder<TweenSetting>("TweenSetting")
        .Method("StartShowingTweens",
                [](TweenSetting& t, std::optional<std::string> eventName, Platform::GameObject* receiver) {
                    // The test is whether a name was given, not whether it has text, so an empty
                    // string still takes the event path. Without a name the receiver is ignored.
                    eventName ? t.StartShowingTweens(*eventName, receiver) : t.StartShowingTweensUseOnlyScript();
                })
        .Method("StartHidingTweens",
                [](TweenSetting& t, std::optional<std::string> eventName, Platform::GameObject* receiver) {
                    // Must choose in the same way as the showing start, so that scripts can pass
                    // both the same arguments.
                    eventName ? t.StartHidingTweens(*eventName, receiver) : t.StartHidingTweensUseOnlyScript();
                })
        .Method("StartShowingTweensUseOnlyScript", &TweenSetting::StartShowingTweensUseOnlyScript)
        .Method("StartHidingTweensUseOnlyScript", &TweenSetting::StartHidingTweensUseOnlyScript)
        .Register();
}

void BindTimers() {
    // Registered as a library function, not a class method, so no timer object is involved.
    Platform::ScriptLibraryBuilder("ScriptEventTimer").Function("WaitSecond", &Script::ScriptEventTimer::WaitSecond).Register();
}

}  // namespace

// The Bind functions are local to this source file, so a new one takes effect only once it is
// called from here.
void RegisterCommonScriptApi() {
    Platform::RegisterPlatformScriptApi();
    BindStateTable();
    BindStateManager();
    BindRoomPlay();
    BindSceneFlow();
    BindInput();
    BindAudio();
    BindTweens();
    BindTimers();
}

}  // namespace Quillon::Common::Scripts::Scripting
