#include "common/escape_room/scene_managers/title_manager.h"

#include "common/audio/audio_manager.h"
#include "common/escape_room/scene_managers/clear_room.h"
#include "common/input/input_manager.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers {

namespace Patterns = UI::Base::DialogPatterns;

namespace {
void PlayMusic(const std::shared_ptr<const Platform::AudioClip>& clip) {
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->BGMLoadAndPlay(clip);
}
}  // namespace

void TitleManager::OnStart() {
    PlayMusic(_bgmAudioClip);
    Patterns::HideLoadingPanel(world());
}

void ClearManager::OnStart() {
    // Reaching the clear scene is a clear, whether or not the room's content recorded it.
    ClearRoom::SaveClearFlag();
    PlayMusic(_bgmAudioClip);
    // Without a loading screen the scene-loading flag stays as it was: only the scene change
    // that raised it under a loading screen releases it.
    Patterns::HideLoadingPanel(world(), [] {
        if (Input::InputManager* input = Input::InputManager::Instance()) input->SetIsLoadingScene(false);
    });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers
