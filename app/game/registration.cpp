/*
 * Runs the register functions of the platform, the common game code, the home screen and the tools
 * one after another, in one explicit list. Templates name their components by type strings, such
 * as the "RoomBase" that RoomTemplates looks for, so the code behind those names has to be made
 * known up front. GameSession does this first in its constructor, ahead of reading settings and
 * building the host.
 */
#include "app/game/registration.h"

#include "common/ads/ad_manager.h"
#include "common/audio/audio_manager.h"
#include "common/constants/test_manager.h"
#include "common/escape_room/hint/hint_manager.h"
#include "common/escape_room/hint_menu/hint_menu.h"
#include "common/escape_room/omake/omake_manager.h"
#include "common/escape_room/menu/how_to_canvas.h"
#include "common/escape_room/menu/register_menu.h"
#include "common/audio/settings/sound_setting.h"
#include "common/escape_room/move/register_move.h"
#include "common/escape_room/mystery/register_mystery.h"
#include "common/escape_room/room_object/register_room_object.h"
#include "common/escape_room/scene_managers/register_scene_managers.h"
#include "common/escape_room/state/register_state.h"
#include "common/escape_room/title/register_title.h"
#include "common/escape_room/ui/register_room_ui.h"
#include "common/input/input_manager.h"
#include "common/tween/tween_setting.h"
#include "home/home_manager/home_manager.h"
#include "home/init_scene/init_scene_manager.h"
#include "home/room_catalog/create_room_catalog.h"
#include "home/test_canvas/test_canvas_in_home.h"
#include "home/ui/header/header_buttons.h"
#include "home/ui/download_popup/download_popup_manager.h"
#include "home/ui/key_dialogs/key_dialogs.h"
#include "home/ui/notification_popup/notification_popup.h"
#include "home/ui/room_item/room_item.h"
#include "home/ui/menu_popup/language_button.h"
#include "home/ui/select_language_popup/select_language.h"
#include "common/scripting/common_script_api.h"
#include "common/ui/register_ui.h"
#include "platform/audio/audio_source.h"
#include "platform/input/pointer_input.h"
#include "platform/localisation/localised_text.h"
#include "platform/scene2d/components2d.h"
#include "platform/scripting/platform_script_api.h"
#include "platform/scripting/room_script.h"
#include "platform/ui/ui_controls.h"
#include "tools/push_messaging/push_messaging_manager.h"
#include "tools/screenshot/screen_shot.h"

namespace Quillon::Game {

// Each GameSession calls this again, so a process that restarts the app by making a second session
// runs the whole list twice: a register function added here must bear being repeated. An exception
// from one call skips those after it and, in GameSession, ends the constructor before there is a
// host.
void RegisterGameTypes() {
    Platform::RegisterScene2dComponents();
    Platform::RegisterInputComponents();
    Platform::RegisterAudioComponents();
    Platform::RegisterUiControlComponents();
    Platform::RegisterScriptingComponents();
    Platform::RegisterLocalisationComponents();
    Platform::RegisterPlatformScriptApi();
    Common::Scripts::RegisterConstantsComponents();
    // Not a repeat of the platform call above with the same name: the namespace makes it a
    // different function, and both are needed. Keep the full qualification when moving or adding
    // lines.
    Common::Scripts::Input::RegisterInputComponents();
    Common::Scripts::Tween::RegisterTweenComponents();
    Common::Scripts::UI::RegisterUiComponents();
    Common::Scripts::Audio::RegisterAudioServiceComponents();
    // Sound settings have a call of their own beside the audio service's, so dropping either
    // leaves a group out.
    Common::Scripts::Audio::RegisterSoundSettingComponents();
    Common::Scripts::Ads::AdNetwork::RegisterAdsComponents();
    Common::Scripts::EscapeRoom::State::RegisterStateComponents();
    Common::Scripts::EscapeRoom::SceneManagers::RegisterSceneManagerComponents();
    Common::Scripts::EscapeRoom::RoomObject::RegisterRoomObjectComponents();
    Common::Scripts::EscapeRoom::Mystery::MysteryBase::RegisterMysteryComponents();
    Common::Scripts::EscapeRoom::Move::RegisterMoveComponents();
    Common::Scripts::EscapeRoom::UI::RegisterRoomUiComponents();
    Common::Scripts::EscapeRoom::UI::MainGame::Menu::RegisterMenuComponents();
    Common::Scripts::EscapeRoom::UI::Title::RegisterTitleComponents();
    Common::Scripts::EscapeRoom::Hint::RegisterHintComponents();
    Common::Scripts::EscapeRoom::UI::MainGame::HintMenu::RegisterHintMenuComponents();
    // Found in the Title namespace although its header is under omake; RegisterTitleComponents
    // above is a separate call and does not stand in for it.
    Common::Scripts::EscapeRoom::UI::Title::RegisterOmakeComponents();
    // Script bindings are registered apart from component types, here for the common code and
    // earlier for the platform.
    Common::Scripts::Scripting::RegisterCommonScriptApi();
    // The home screen's groups start here; headless sessions register them as well, even when they
    // open a room directly.
    Home::Scripts::UI::SelectLanguagePopup::RegisterSelectLanguagePopupComponents();
    Home::Scripts::UI::MenuPopup::RegisterMenuPopupComponents();
    Home::Scripts::UI::RegisterKeyDialogsComponents();
    Home::Scripts::UI::DownloadPopup::RegisterDownloadPopupComponents();
    Home::Scripts::InitScene::RegisterInitSceneComponents();
    Home::Scripts::RegisterHomeManagerComponents();
    Home::Scripts::RegisterRoomCatalogComponents();
    Home::Scripts::UI::RoomItem::RegisterRoomItemComponents();
    Home::Scripts::UI::Header::RegisterHeaderComponents();
    Home::Scripts::UI::NotificationPopup::RegisterNotificationPopupComponents();
    Home::Scripts::RegisterTestCanvasComponents();
    Tools::RegisterPushMessagingComponents();
    Common::Scripts::Tool::RegisterScreenShotComponents();
}

}  // namespace Quillon::Game
