// The manager of a room's main scene: sets the scene's music by state, restores and counts the
// time played in the room, fades out the loading panel that covered the scene change, reopens
// input and shows the how-to on the first visit.
#pragma once

#include <string>

#include "common/tool/singleton_component.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers {

class MainGameManager : public Scripts::Tool::SingletonComponent<MainGameManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.SceneManagers.MainGameManager";

    Platform::AssetRef<Platform::Template> _howToCanvasPrefab;
    std::shared_ptr<const Platform::AudioClip> _bgmAudioClip;
    bool _doUseBgm = true;
    bool _doCheckBgm = true;
    std::string _checkStateForBgm;
    float playingTimer = 0;

    MainGameManager() = default;

    float PlayingTimer() const { return playingTimer; }
    // Saves the time played under "<roomId>/PlayingTime"; does nothing until the saved time has
    // been read (before the scene's first frame, or in a second manager that removes itself).
    void SaveTimer();

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnQuit() override;

private:
    void Init();
    void SetMusic();
    void HideLoadingPanel();
    void ShowHowToOnFirstVisit();

    bool isManager_ = false;    // this copy claimed the singleton
    bool timerLoaded_ = false;  // playingTimer holds the saved time (or 0 when none was saved)
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers
