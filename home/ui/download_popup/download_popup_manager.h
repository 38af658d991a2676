// The dialog through which the player downloads or updates one room's content: it offers the
// download with its size, runs it with a progress percentage and a mascot animation, and on
// success records the catalogue version it was opened for under "Version/<roomId>", which the
// room list compares with the catalogue to choose between playing, downloading and updating.
// It moves Offer → Downloading → Done or Failed; there is no way back and no retry inside the
// dialog (a new tap on the tile opens a new one), and no button shows while downloading.
#pragma once

#include <string>

#include "common/ui/button_base.h"
#include "home/object/game_info.h"
#include "home/ui/key_dialogs/key_dialog_buttons.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/core/task.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Home::Scripts::UI::DownloadPopup {

class DownloadPopupManager : public Platform::Component {
public:
    static constexpr const char* kNeedDownloadTerm = "home/need_download_room";
    static constexpr const char* kNeedUpdateTerm = "home/need_update_room";
    static constexpr const char* kVersionKeyPrefix = "Version/";

    enum class DisplayState { Offer, Downloading, Done, Failed };

    Platform::ComponentRef<Platform::TextLabel> explainText;
    Platform::ComponentRef<Platform::TextLabel> downloadCompText;
    Platform::ComponentRef<Platform::TextLabel> downloadErrorText;
    Platform::ComponentRef<Platform::TextLabel> downloadingText;
    Platform::ComponentRef<Platform::TextLabel> downloadingProgressText;
    Platform::ObjectRef cancelButton;
    Platform::ObjectRef startButton;
    Platform::ObjectRef closeButton;
    Platform::ObjectRef vesk;
    // Set by Init, not authored.
    std::string _roomVersion;
    std::string _roomId;

    // The catalogue version of the room's content last downloaded completely, or
    // Constants::NO_DOWNLOADED when it never was.
    static std::string DownloadedVersionOf(const std::string& roomId);

    // Called by the room's tile right after it opens the dialog: the offer to download
    // (upadateMode false) or update (true) `roomStatus`'s content, with the size still to
    // download, which arrives a moment later.
    void Init(const Object::RoomStatus& roomStatus, bool upadateMode);
    void OnDownloadStarted();
    // Records the version, then shows the completion message.
    void OnDownloadSucceeded();
    void OnDownloadFailed();
    // Downloads the room's label with the progress label, then succeeds or fails.
    Platform::Task<void> StartDownload();

    DisplayState State() const { return state_; }

private:
    void Show(DisplayState state);
    Platform::Task<void> ShowDownloadSize(std::string explanation);

    DisplayState state_ = DisplayState::Offer;
};

// The offer's text: every "xxx.xxx" of `explanation` replaced by the size in MiB with one
// decimal in the device's number format, never less than 1.0 (0.3 shows as 1.0, 12.34 as 12.3).
std::string PutSizeInto(std::string explanation, float mebibytes);

// Starts the download on the dialog at the root of its hierarchy.
class StartButton : public Common::Scripts::EscapeRoom::UI::Base::ButtonBase {
protected:
    void OnStart() override;
};

class CloseButton : public DialogCloseButton {};

// Adds the download dialog's types to the component registry ("DownloadPopupManager",
// "DownloadPopup.StartButton", "DownloadPopup.CloseButton").
void RegisterDownloadPopupComponents();

}  // namespace Quillon::Home::Scripts::UI::DownloadPopup
