// The one way a view is replaced: close the input gate, play the move sound, create the next view
// as a top-level object and destroy the current one at the end of the frame.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::Move {

// The view template behind `prefab`; an absent or unloadable template is an authoring error that
// `owner` names. Loaded before the gate closes, so a broken template never leaves input shut.
std::shared_ptr<const Platform::Template> LoadViewTemplate(const Platform::GameObject& owner,
                                                           const Platform::AssetRef<Platform::Template>& prefab);

void ReplaceView(Platform::GameObject& currentViewPart, const Platform::Template& next, const std::shared_ptr<const Platform::AudioClip>& sound);

}  // namespace Quillon::Common::Scripts::EscapeRoom::Move
