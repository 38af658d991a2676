// The two dialogs of a room that the player has not released yet: the watch-advert dialog, opened
// by the room's tile, whose completed video releases the room, and the confirmation that the room
// is now playable. Both put the room's title in the current language into a term at "xxx", with
// the title's line breaks as spaces (a dialog line is not the tile's two-line title).
#pragma once

#include <string>

#include "home/object/game_info.h"
#include "home/ui/key_dialogs/key_dialog_buttons.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Home::Scripts::UI::WatchAdPopup {

class WatchAdPopupManager : public Platform::Component {
public:
    static constexpr const char* kTitleTerm = "home/room_title";

    Platform::AssetRef<Platform::Template> unlockRoomPrefab;
    Platform::ComponentRef<Platform::TextLabel> roomNameText;
    Object::RoomStatus _roomStatus;  // set by Init, not authored

    // Called by the room's tile right after it opens the dialog.
    void Init(const Object::RoomStatus& roomStatus);
    // The room is released and saved, the release is reported, the room list is rebuilt, the
    // confirmation opens with the room's title, and this dialog goes.
    void Release();
};

class WatchButton : public RewardedVideoButton {
public:
    Platform::ComponentRef<WatchAdPopupManager> watchAdPopupManager;

protected:
    void OnCompWatchAd() override;
};

class CloseButton : public DialogCloseButton {};

}  // namespace Quillon::Home::Scripts::UI::WatchAdPopup

namespace Quillon::Home::Scripts::UI::UnlockRoomPopup {

class UnlockRoomPopupManager : public Platform::Component {
public:
    static constexpr const char* kPlayableTerm = "home/playable";

    Platform::ComponentRef<Platform::TextLabel> roomNameText;

    void Init(const std::string& roomName);
};

class CloseButton : public DialogCloseButton {};

}  // namespace Quillon::Home::Scripts::UI::UnlockRoomPopup

namespace Quillon::Home::Scripts::UI {

// "xxx" in `text` replaced by `title`, every line break of `title` made one space.
std::string PutTitleInto(std::string text, const std::string& title);
// The room's title in the current language; empty when the current language is not one of the
// six.
std::string CurrentTitleOf(const Object::RoomStatus& room);

}  // namespace Quillon::Home::Scripts::UI
