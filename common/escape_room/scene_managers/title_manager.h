// The managers of a room's title and clear scenes: each starts its scene's music and fades out
// the loading screen that covered the change into the scene. The clear scene also stamps the room
// as cleared and, once its loading screen has gone, reopens input.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers {

class TitleManager : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.SceneManagers.TitleManager";

    std::shared_ptr<const Platform::AudioClip> _bgmAudioClip;

protected:
    void OnStart() override;
};

class ClearManager : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.SceneManagers.ClearManager";

    std::shared_ptr<const Platform::AudioClip> _bgmAudioClip;

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::SceneManagers
