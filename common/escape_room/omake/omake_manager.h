// The bonus game of a room's title scene: a picture pair whose differences the player taps. The
// manager lives on the game canvas and keeps which differences are found in this play only, so
// every game canvas starts with all of them unfound; the regions of the picture report taps to it.
#pragma once

#include <memory>
#include <string>

#include "common/escape_room/state/diff_name_dictionary.h"
#include "common/tool/singleton_component.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/prototype.h"

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Omake {

class OmakeManager : public Scripts::Tool::SingletonSerializedComponent<OmakeManager> {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.Omake.OmakeManager";
    // The tag of the manager's object; the menu's answer button finds the manager by it.
    static constexpr const char* kTag = "OmakeManager";

    OmakeManager() = default;

    // ---- authored with the room content
    Platform::AssetRef<Platform::Template> _omakeClearPrefab;  // created under the manager's parent when all are found
    std::shared_ptr<const Platform::AudioClip> _correctClip;  // sounds once per difference found
    EscapeRoom::Tool::CustomDictionary::DiffNameFindSet::DiffNameFindeSetDictionary findSets;

    // A tap on a region of `diffName`: the first one finds the difference (sound, marks, and the
    // clear display if it was the last); later ones do nothing. A name findSets lacks is a
    // KeyNotFoundError and finds nothing.
    void OnFind(const std::string& diffName);
    // Giving up: every difference counts found and shows its marks, silently and without the
    // clear display.
    void DisplayAllAnswer();

protected:
    void OnCreated() override;

private:
    bool IsClearAnswer() const;
};

// A tappable region of the picture: a click reports its difference to the manager.
class DiffCheck : public Platform::Component {
public:
    static constexpr const char* kFullTypeName = "Quillon.Common.Scripts.EscapeRoom.UI.Title.Omake.DiffCheck";

    std::string diffName;  // authored: its difference's name in the manager's findSets

protected:
    void OnStart() override;
};

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title::Omake

namespace Quillon::Common::Scripts::EscapeRoom::UI::Title {

// Adds the bonus game's manager, regions and buttons, and the title's cleared-room display, to
// the component registry.
void RegisterOmakeComponents();

}  // namespace Quillon::Common::Scripts::EscapeRoom::UI::Title
