#include "common/escape_room/scene_managers/main_game_manager.h"

#include <exception>

#include "common/audio/audio_manager.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/state_manager.h"
#include "common/input/input_manager.h"
#include "common/tween/tween_setting.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers {

void MainGameManager::OnCreated() { isManager_ = SetSingleton(); }

void MainGameManager::OnStart() { Init(); }

void MainGameManager::Init() {
    if (!isManager_) return;
    // A music rule that cannot be judged (no StateManager in the scene) is an authoring fault; it
    // is reported after the rest has run, so the timer counts and the loading panel still opens
    // input.
    std::exception_ptr musicFault;
    try {
        SetMusic();
    } catch (...) {
        musicFault = std::current_exception();
    }
    playingTimer = Platform::SaveStore::Current().Load<float>(::Quillon::GameManager::RoomKey("PlayingTime"), 0.0f);
    timerLoaded_ = true;
    HideLoadingPanel();
    if (musicFault) std::rethrow_exception(musicFault);
}

void MainGameManager::HideLoadingPanel() {
    Platform::GameObject* panel = world().FindWithTag("LoadingPanel");
    if (!panel) return;
    auto* tween = panel->GetComponentInChildren<Tween::TweenSetting>();
    // The panel outlives the scene, so its hiding may end after this manager has gone with a scene
    // that was left at once: the panel still goes and the scene-loading block is still released
    // (the next scene would otherwise never take a tap); only the how-to belongs to this scene.
    Platform::Ref<Platform::GameObject> panelRef(panel);
    auto done = [self = Platform::Ref<MainGameManager>(this), panelRef] {
        if (Platform::GameObject* p = panelRef.Get()) p->world().Destroy(*p);
        if (Input::InputManager* input = Input::InputManager::Instance()) input->SetIsLoadingScene(false);
        if (MainGameManager* manager = self.Get()) manager->ShowHowToOnFirstVisit();
    };
    if (tween)
        tween->StartHidingTweens(done, false);
    else
        done();
}

void MainGameManager::SetMusic() {
    if (!_doUseBgm) return;
    Audio::AudioManager* audio = Audio::AudioManager::Instance();
    if (!audio) return;
    if (_doCheckBgm && State::StateManager::RequiredInstance().AllStates[_checkStateForBgm] == 0)
        audio->BGMStop();
    else
        audio->BGMLoadAndPlay(_bgmAudioClip);
}

void MainGameManager::ShowHowToOnFirstVisit() {
    if (Platform::SaveStore::Current().Load<bool>(State::SaveKey(State::GameStateName::doWatchHowto), false)) return;
    // A how-to already over the screen (one that a hot reload of the room opened again on the
    // page it was on) is not opened a second time.
    if (Platform::ContentSource* content = world().Content()) {
        const std::shared_ptr<const Platform::Template> howTo = content->LoadTemplate(_howToCanvasPrefab.address);
        for (const auto& root : world().ActiveScene().roots)
            if (root->Name() == howTo->root.name && !root->IsDestroyRequested()) return;
    }
    Platform::GameObject& canvas = world().Instantiate(_howToCanvasPrefab.address);
    if (canvas.ChildCount() == 0) return;
    if (auto* tween = canvas.Child(0).GetComponent<Tween::TweenSetting>()) tween->StartShowingTweens(Tween::TweenSetting::Action{}, false);
}

void MainGameManager::OnUpdate() {
    if (timerLoaded_) playingTimer += static_cast<float>(world().DeltaTime());
}

void MainGameManager::OnQuit() { SaveTimer(); }

void MainGameManager::SaveTimer() {
    // Before the first frame the saved time has not been read yet; saving then would put 0 over it.
    if (!timerLoaded_) return;
    Platform::Log::Info("Saved playingTimer.");
    Platform::SaveStore::Current().Save<float>(::Quillon::GameManager::RoomKey("PlayingTime"), playingTimer);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers
