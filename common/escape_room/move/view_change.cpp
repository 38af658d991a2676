/*
 * Loads the next view and swaps it for the current one. Callers run LoadViewTemplate first and
 * pass its result to ReplaceView, so loading errors are thrown while the old view is still
 * untouched.
 */
#include "common/escape_room/move/view_change.h"

#include <stdexcept>

#include "common/audio/audio_manager.h"
#include "common/input/input_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::Move {

std::shared_ptr<const Platform::Template> LoadViewTemplate(const Platform::GameObject& owner,
                                                           const Platform::AssetRef<Platform::Template>& prefab) {
    if (prefab.Empty()) throw std::runtime_error(owner.Path() + ": no view template is set for this move");
    Platform::ContentSource* content = owner.world().Content();
    if (!content) throw std::runtime_error(owner.Path() + ": no content source to load " + prefab.address);
    return content->LoadTemplate(prefab.address);
}

void ReplaceView(Platform::GameObject& currentViewPart, const Platform::Template& next, const std::shared_ptr<const Platform::AudioClip>& sound) {
    Platform::World& world = currentViewPart.world();
    if (Input::InputManager* input = Input::InputManager::Instance()) {
        // Both flags go up before the new view is created, because its OnStart lowers the loading
        // flag; raised later, that flag could outlast the start meant to clear it.
        input->SetIsDestroyingRoom(true);
        input->SetIsLoadingRoom(true);
    }
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->SEPlayOneShot(sound);
    Platform::Log::Info("Move to " + next.root.name);
    world.Instantiate(next);
    // Root is taken because the caller may be a nested part, such as a tap spot, while the whole
    // view has to go.
    world.Destroy(currentViewPart.Root());
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::Move
