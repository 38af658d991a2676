// The dialogs that grant keys, and the labels around them. The get-key dialog (opened from the
// home screen's header) shows what a video earns and, after a completed video, opens its
// authored follow-up without granting anything; the release dialog grants the key grant file's
// amount for a completed video and opens the reward dialog, which shows the amount. The amount
// labels read the key grant file; the key count label follows the wallet. No dialog spends keys.
#pragma once

#include <cstdint>

#include "home/object/game_info.h"
#include "home/ui/key_dialogs/key_dialog_buttons.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"
#include "platform/scene2d/components2d.h"

// The get-key dialog's root marker; it has no fields and no behaviour.
class GetKeyPopupManager : public Quillon::Platform::Component {};

namespace Quillon::Home::Scripts::UI::GetKeyPopoup {

// Before its first frame: "<size=40>×</size>" and the grant amount on its own label, the sign
// drawn at size 40 and the number at the label's size. Without a readable key grant file the
// label keeps its authored text.
class SetGetKeyNum : public Platform::Component {
protected:
    void OnStart() override;
};

class WatchButton : public RewardedVideoButton {
public:
    Platform::AssetRef<Platform::Template> unlockRoomPrefab;

protected:
    void OnCompWatchAd() override;
};

class CloseButton : public DialogCloseButton {};

}  // namespace Quillon::Home::Scripts::UI::GetKeyPopoup

namespace Quillon::Home::Scripts::UI::ReleaseContentsPopup {

// Carries what a release for keys would show (a title, a confirmation, the set shown when the
// keys suffice and the one shown when they fall short, the button's text, the room and its
// price); releasing a room for keys is not part of the game, so nothing reads or writes these.
class ReleaseContentsPopupManager : public Platform::Component {
public:
    Platform::ComponentRef<Platform::TextLabel> titleTextComponent;
    Platform::ComponentRef<Platform::TextLabel> confirmTextComponent;
    Platform::ObjectRef okSetObj;
    Platform::ComponentRef<Platform::TextLabel> releaseButtonTextComponent;
    Platform::ObjectRef shortSetObj;
    Object::RoomStatus _roomStatus;
    int32_t _useKeyNum = 0;
};

// Only the common press feedback: the release for keys it belongs to is not settled.
class ReleaseButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
public:
    Platform::ComponentRef<ReleaseContentsPopupManager> releaseContentsPopupManager;
};

// A completed video grants the key grant file's amount, then opens the reward dialog. Without a
// readable grant file nothing is granted and no reward dialog opens.
class WatchButton : public RewardedVideoButton {
public:
    Platform::AssetRef<Platform::Template> getRewardPrefab;

protected:
    void OnCompWatchAd() override;
};

class CloseButton : public DialogCloseButton {};

}  // namespace Quillon::Home::Scripts::UI::ReleaseContentsPopup

namespace Quillon::Home::Scripts::UI::GetReward {

class CloseButton : public DialogCloseButton {};

}  // namespace Quillon::Home::Scripts::UI::GetReward

namespace Quillon::Home::Scripts::UI {

// The key count on its own label: every published count, and the saved count before its first
// frame; it follows the wallet for as long as it exists.
class HaveKeyText : public Platform::Component {
protected:
    void OnStart() override;
};

// Adds the key and release dialogs' components to the component registry: "WatchAdPopupManager",
// "UnlockRoomPopupManager", "GetKeyPopupManager", "SetGetKeyNum", "ReleaseContentsPopupManager",
// "ReleaseButton", "HaveKeyText", and each dialog's buttons as "<Dialog>.WatchButton" and
// "<Dialog>.CloseButton" (WatchAdPopup, UnlockRoomPopup, GetKeyPopoup, ReleaseContentsPopup,
// GetReward).
void RegisterKeyDialogsComponents();

}  // namespace Quillon::Home::Scripts::UI
