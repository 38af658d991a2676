#include "common/escape_room/scene_managers/main_game_manager.h"

#include "common/audio/audio_manager.h"
#include "common/escape_room/state/game_manager.h"
#include "common/escape_room/state/state_manager.h"
#include "common/input/input_manager.h"
#include "common/tween/tween_setting.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"

namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers {

MainGameManager::MainGameManager(const MainGameManager& other)
    : SingletonComponent(other),
      _howToCanvasPrefab(other._howToCanvasPrefab),
      _bgmAudioClip(other._bgmAudioClip),
      _doUseBgm(other._doUseBgm),
      _doCheckBgm(other._doCheckBgm),
      _checkStateForBgm(other._checkStateForBgm),
      playingTimer(other.playingTimer) {}

void MainGameManager::OnCreated() { SetSingleton(); }

void MainGameManager::OnStart() { Init(); }

void MainGameManager::Init() {
    SetMusic();
    playingTimer = Platform::SaveStore::Current().Load<float>(::Quillon::GameManager::RoomKey("PlayingTime"), 0.0f);

    Platform::GameObject* panel = world().FindWithTag("LoadingPanel");
    if (!panel) return;
    auto* tween = panel->GetComponentInChildren<Tween::TweenSetting>();
    // The panel outlives the scene, so its hiding may end after this manager has gone with a scene
    // that was left at once; then only the panel is removed.
    Platform::Ref<Platform::GameObject> panelRef(panel);
    auto done = [self = Platform::Ref<MainGameManager>(this), panelRef] {
        if (Platform::GameObject* p = panelRef.Get()) p->world().Destroy(*p);
        if (MainGameManager* manager = self.Get()) manager->OnLoadingPanelHidden();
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
    if (_doCheckBgm && State::StateManager::Instance()->AllStates[_checkStateForBgm] == 0)
        audio->BGMStop();
    else
        audio->BGMLoadAndPlay(_bgmAudioClip);
}

void MainGameManager::OnLoadingPanelHidden() {
    if (Input::InputManager* input = Input::InputManager::Instance()) input->SetIsLoadingScene(false);
    if (Platform::SaveStore::Current().Load<bool>(State::SaveKey(State::GameStateName::doWatchHowto), false)) return;
    Platform::GameObject& canvas = world().Instantiate(_howToCanvasPrefab.address);
    if (canvas.ChildCount() == 0) return;
    if (auto* tween = canvas.Child(0).GetComponent<Tween::TweenSetting>()) tween->StartShowingTweens(Tween::TweenSetting::Action{}, false);
}

void MainGameManager::OnUpdate() { playingTimer += static_cast<float>(world().DeltaTime()); }

void MainGameManager::OnQuit() { SaveTimer(); }

void MainGameManager::SaveTimer() {
    Platform::Log::Info("Saved playingTimer.");
    Platform::SaveStore::Current().Save<float>(::Quillon::GameManager::RoomKey("PlayingTime"), playingTimer);
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers
