/*
 * Shows key amounts on labels and carries out the rewards of completed videos. The grant label and
 * the release dialog's reward both take their number from LoadGetKeyNum::LoadJson, while the count
 * label listens to KeyManager. An unreadable grant file is logged and play goes on; a label
 * missing from its object throws.
 */
#include "home/ui/key_dialogs/key_dialogs.h"

#include <stdexcept>
#include <string>

#include "common/key/load_get_key_num.h"
#include "common/player_data/key_manager.h"
#include "common/ui/dialog_patterns.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Quillon::Home::Scripts::UI {

using Common::Scripts::Key::KeyGrantFileError;
using Common::Scripts::Key::LoadGetKeyNum;
using Common::Scripts::PlayerData::KeyManager;
namespace Patterns = Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;

namespace {
Platform::TextLabel& OwnLabel(const Platform::Component& c, const char* type) {
    if (auto* label = c.gameObject().GetComponent<Platform::TextLabel>()) return *label;
    throw std::logic_error(std::string(type) + " on " + c.gameObject().Path() + " has no text label on its object");
}
}  // namespace

void HaveKeyText::OnStart() {
    Platform::TextLabel& label = OwnLabel(*this, "HaveKeyText");
    // Subscribed before the saved count is read. The listener keeps a reference to the label, so
    // the label has to outlive the subscription, which AddTo ties to this component.
    KeyManager::OnChangedKey().Subscribe([&label](int32_t count) { label.text = std::to_string(count); }).AddTo(*this);
    label.text = std::to_string(KeyManager::Load());
}

}  // namespace Quillon::Home::Scripts::UI

namespace Quillon::Home::Scripts::UI::GetKeyPopoup {

void SetGetKeyNum::OnStart() {
    Platform::TextLabel& label = OwnLabel(*this, "SetGetKeyNum");
    try {
        // An amount of 3 gives "<size=40>×</size>3". LoadJson throws before the assignment, which
        // leaves the old text in place.
        label.text = "<size=40>×</size>" + std::to_string(LoadGetKeyNum::LoadJson());
    } catch (const KeyGrantFileError& e) {
        Platform::Log::Error("SetGetKeyNum on " + gameObject().Path() + ": " + e.what());
    }
}

void WatchButton::OnCompWatchAd() { Patterns::Open(world(), unlockRoomPrefab); }

}  // namespace Quillon::Home::Scripts::UI::GetKeyPopoup

namespace Quillon::Home::Scripts::UI::ReleaseContentsPopup {

void WatchButton::OnCompWatchAd() {
    // Read before anything is granted: a grant file that cannot be read ends the reward here.
    int32_t amount = 0;
    try {
        amount = LoadGetKeyNum::LoadJson();
    } catch (const KeyGrantFileError& e) {
        Platform::Log::Error("ReleaseContentsPopup.WatchButton on " + gameObject().Path() + ": no keys granted: " + e.what());
        return;
    }
    // Granted before the dialog opens, so a failure to open it does not cost the player the keys.
    KeyManager::Get(amount);
    Patterns::Open(world(), getRewardPrefab);
}

}  // namespace Quillon::Home::Scripts::UI::ReleaseContentsPopup
