/*
 * Runs the find-the-difference game: a tapped region reports its name to the manager, which marks
 * that set as found and creates the clear display once no set is left. The IsFind flags in
 * findSets are the shared progress, reset on creation and read by both the tap and the final
 * check.
 */
#include "common/escape_room/omake/omake_manager.h"

#include "common/audio/audio_manager.h"
#include "common/extension/pointer_event_extension.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Omake {

using EscapeRoom::Tool::CustomDictionary::DiffNameFindSet::FindSet;

namespace {
void ShowMarks(const FindSet& set, bool shown) {
    for (const Platform::ObjectRef& mark : set.DisplayCheckMark)
        if (Platform::GameObject* o = mark.Get()) o->SetActive(shown);
}
}  // namespace

void OmakeManager::OnCreated() {
    SetSingleton();
    for (const auto& pair : findSets) {
        pair.Value()->IsFind = false;
        ShowMarks(*pair.Value(), false);
    }
}

void OmakeManager::OnFind(const std::string& diffName) {
    const std::shared_ptr<FindSet> set = findSets[diffName];
    if (set->IsFind) return;
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->SEPlayOneShot(_correctClip);
    // Has to be set before IsClearAnswer runs. With two of three sets found, the third tap sets
    // the last flag, the check finds none false and the clear display is created.
    set->IsFind = true;
    ShowMarks(*set, true);
    if (!IsClearAnswer()) return;
    if (_omakeClearPrefab.Empty()) {
        Platform::Log::Error("OmakeManager " + gameObject().Path() + " has no _omakeClearPrefab to show");
        return;
    }
    world().Instantiate(_omakeClearPrefab.address, gameObject().Parent());
}

bool OmakeManager::IsClearAnswer() const {
    for (const auto& pair : findSets)
        if (!pair.Value()->IsFind) return false;
    return true;
}

void OmakeManager::DisplayAllAnswer() {
    for (const auto& pair : findSets) {
        // With every flag set, later taps return early in OnFind, so the clear display cannot
        // follow a give-up.
        pair.Value()->IsFind = true;
        ShowMarks(*pair.Value(), true);
    }
}

void DiffCheck::OnStart() {
    Extension::PointerEventExtension::AddEventListener(gameObject(), Platform::EventTriggerType::PointerClick, [this] {
        if (OmakeManager* manager = OmakeManager::Instance()) manager->OnFind(diffName);
    });
}

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Omake
