/*
 * Registers the components of the key, release and reward dialogs, each with a short name, a full
 * dotted name and the fields that can be set by name. Plain components go through ComponentBuilder
 * and buttons through ButtonBuilder, and each chain ends with Register(). A new authored member
 * needs its own Field entry here as well as its declaration.
 */
#include "common/ui/button_builder.h"
#include "home/ui/key_dialogs/key_dialogs.h"
#include "home/ui/key_dialogs/room_dialogs.h"
#include "platform/content/field_codec.h"

namespace Quillon::Home::Scripts::UI {

void RegisterKeyDialogsComponents() {
    using Common::Scripts::EscapeRoom::UI::Base::ButtonBuilder;
    using Platform::ComponentBuilder;
    // Prefix of the full names: "WatchAdPopup.WatchButton" becomes
    // "Quillon.Home.Scripts.UI.WatchAdPopup.WatchButton".
    const std::string ns = "Quillon.Home.Scripts.UI.";

    // _roomStatus has no entry because Init supplies it at run time.
    ComponentBuilder<WatchAdPopup::WatchAdPopupManager>("WatchAdPopupManager", ns + "WatchAdPopup.WatchAdPopupManager")
        .Field("unlockRoomPrefab", &WatchAdPopup::WatchAdPopupManager::unlockRoomPrefab)
        .Field("roomNameText", &WatchAdPopup::WatchAdPopupManager::roomNameText)
        .Register();
    // Several dialogs have their own WatchButton and CloseButton types, so the short name carries
    // the dialog's name to keep them apart.
    ButtonBuilder<WatchAdPopup::WatchButton>("WatchAdPopup.WatchButton", ns + "WatchAdPopup.WatchButton")
        .Field("watchAdPopupManager", &WatchAdPopup::WatchButton::watchAdPopupManager)
        .Register();
    ButtonBuilder<WatchAdPopup::CloseButton>("WatchAdPopup.CloseButton", ns + "WatchAdPopup.CloseButton").Register();

    ComponentBuilder<UnlockRoomPopup::UnlockRoomPopupManager>("UnlockRoomPopupManager", ns + "UnlockRoomPopup.UnlockRoomPopupManager")
        .Field("roomNameText", &UnlockRoomPopup::UnlockRoomPopupManager::roomNameText)
        .Register();
    ButtonBuilder<UnlockRoomPopup::CloseButton>("UnlockRoomPopup.CloseButton", ns + "UnlockRoomPopup.CloseButton").Register();

    // This type sits in the global namespace, so its full name takes no prefix and equals the
    // short one.
    ComponentBuilder<GetKeyPopupManager>("GetKeyPopupManager", "GetKeyPopupManager").Register();
    // No fields: the component looks up the label on its own object when it starts.
    ComponentBuilder<GetKeyPopoup::SetGetKeyNum>("SetGetKeyNum", ns + "GetKeyPopoup.SetGetKeyNum").Register();
    ButtonBuilder<GetKeyPopoup::WatchButton>("GetKeyPopoup.WatchButton", ns + "GetKeyPopoup.WatchButton")
        .Field("unlockRoomPrefab", &GetKeyPopoup::WatchButton::unlockRoomPrefab)
        .Register();
    ButtonBuilder<GetKeyPopoup::CloseButton>("GetKeyPopoup.CloseButton", ns + "GetKeyPopoup.CloseButton").Register();

    using ReleaseContentsPopup::ReleaseContentsPopupManager;
    ComponentBuilder<ReleaseContentsPopupManager>("ReleaseContentsPopupManager", ns + "ReleaseContentsPopup.ReleaseContentsPopupManager")
        .Field("titleTextComponent", &ReleaseContentsPopupManager::titleTextComponent)
        .Field("confirmTextComponent", &ReleaseContentsPopupManager::confirmTextComponent)
        .Field("okSetObj", &ReleaseContentsPopupManager::okSetObj)
        .Field("releaseButtonTextComponent", &ReleaseContentsPopupManager::releaseButtonTextComponent)
        .Field("shortSetObj", &ReleaseContentsPopupManager::shortSetObj)
        .Field("_useKeyNum", &ReleaseContentsPopupManager::_useKeyNum)
        .Register();
    ButtonBuilder<ReleaseContentsPopup::ReleaseButton>("ReleaseButton", ns + "ReleaseContentsPopup.ReleaseButton")
        .Field("releaseContentsPopupManager", &ReleaseContentsPopup::ReleaseButton::releaseContentsPopupManager)
        .Register();
    ButtonBuilder<ReleaseContentsPopup::WatchButton>("ReleaseContentsPopup.WatchButton", ns + "ReleaseContentsPopup.WatchButton")
        .Field("getRewardPrefab", &ReleaseContentsPopup::WatchButton::getRewardPrefab)
        .Register();
    ButtonBuilder<ReleaseContentsPopup::CloseButton>("ReleaseContentsPopup.CloseButton", ns + "ReleaseContentsPopup.CloseButton").Register();

    // The reward dialog has no manager here: ReleaseContentsPopup.WatchButton opens it without
    // passing it an amount.
    ButtonBuilder<GetReward::CloseButton>("GetReward.CloseButton", ns + "GetReward.CloseButton").Register();
    // Like SetGetKeyNum, it finds its label on its own object and so needs no field.
    ComponentBuilder<HaveKeyText>("HaveKeyText", ns + "HaveKeyText").Register();
}

}  // namespace Quillon::Home::Scripts::UI
