/*
 * Runs a room tile as two coroutines started from OnStart: SetUp fills in the visuals, and OnTap
 * reacts to a click and ends in a dialog, in PlayRoom or in nothing. Both are wrapped in Guarded,
 * which turns an exception into a log line. They share _roomStatus, which has to be set through
 * SetInit before the tile starts. The release state, the saved version and the clear mark are read
 * from their stores when needed and are not cached in the tile.
 */
#include "home/ui/room_item/room_item.h"

#include <stdexcept>
#include <string>

#include "common/audio/audio_manager.h"
#include "common/constants/constants.h"
#include "common/content/remote_content_operator.h"
#include "common/escape_room/state/game_manager.h"
#include "common/extension/analytics_handler.h"
#include "common/extension/pointer_event_extension.h"
#include "common/extension/texture_extension.h"
#include "common/language/language_manager.h"
#include "common/ui/dialog_patterns.h"
#include "home/home_manager/home_manager.h"
#include "home/object/room_list_file_operator.h"
#include "home/player_data/contents_release_manager.h"
#include "home/ui/download_popup/download_popup_manager.h"
#include "home/ui/key_dialogs/room_dialogs.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_services.h"
#include "platform/remote/remote_content.h"
#include "platform/save/save_store.h"
#include "platform/scene2d/sprite.h"

namespace Quillon::Home::Scripts::UI::RoomItem {

namespace Patterns = Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;
using Common::Scripts::Constants;
using Common::Scripts::Content::RemoteContentOperator;
using PlayerData::ContentsReleaseManager;

namespace {

// The title scene of a room, loaded with the room's content from the cache.
std::string TitleSceneOf(const std::string& roomId) { return roomId + "/Scenes/Title"; }

}  // namespace

// The listener goes in before the set-up starts, so a tap can arrive while the icon is still
// loading. OnTap therefore relies on the record and the authored fields, not on anything SetUp
// produces.
void RoomItem::OnStart() {
    Common::Scripts::Extension::PointerEventExtension::AddEventListener(gameObject(), Platform::EventTriggerType::PointerClick,
                                                                      [this] { world().StartTask(Guarded(OnTap(), "tap"), this); });
    world().StartTask(Guarded(SetUp(), "set-up"), this);
}

// Awaiting inside the try block also catches what is thrown after a suspension, long after the
// caller has returned. `what` is kept as a bare pointer in the coroutine's frame, so it must
// outlive the task; the string literals passed by OnStart do.
Platform::Task<void> RoomItem::Guarded(Platform::Task<void> work, const char* what) {
    try {
        co_await std::move(work);
    } catch (const std::exception& e) {
        Platform::Log::Error("RoomItem " + gameObject().Path() + " (" + _roomStatus.Id + "): the " + what + " ended: " + e.what());
    }
}

// A missing label throws, which ends SetUp before the icon is requested. A room with no name in
// the current language gets an empty title instead.
void RoomItem::DisplayTitle() {
    Platform::TextLabel* label = roomNameTextComponent.Get();
    if (!label) throw std::logic_error("RoomItem " + gameObject().Path() + " has no roomNameTextComponent");
    label->text = _roomStatus.NameIn(Common::Scripts::LanguageManager::GetCurrentLanguage()).value_or("");
}

// The first match wins, and a room still awaiting release counts as new: a popular room with 3
// days to go gets newShadowColor, not popularShadowColor.
Platform::Color RoomItem::GetShadowColor() const {
    if (_roomStatus.IsNew || _roomStatus.UntilReleaseDays() > 0) return newShadowColor;
    if (_roomStatus.IsPopular) return popularShadowColor;
    return allShadowColor;
}

// The stamp follows the saved flag "Clear/" plus the room id, so room "r1" reads "Clear/r1". With
// no saved flag the default of false hides the stamp.
void RoomItem::ClearStamp() {
    if (Platform::GameObject* stamp = clearStampObj.Get())
        stamp->SetActive(Platform::SaveStore::Current().Load<bool>("Clear/" + _roomStatus.Id, false));
}

Platform::Task<void> RoomItem::SetUp() {
    // A tile authored without its title label says so once, below; a language change must not
    // throw into the language dialog that announced it.
    Common::Scripts::LanguageManager::OnLanguageChanged()
        .Subscribe([this](Common::Scripts::Types::LanguageType) {
            if (roomNameTextComponent.Get()) DisplayTitle();
        })
        .AddTo(*this);
    DisplayTitle();

    const auto icon = co_await RemoteContentOperator::Load<Platform::Texture>(_roomStatus.IconName);
    // A failed icon ends the set-up here, so stars, badge, shadow and layers keep their authored
    // state behind the error dialog.
    if (!icon.Succeeded()) {
        Patterns::Open(world(), commonErrorPrefab);
        co_return;
    }
    if (Platform::Image* image = roomIconImage.Get()) image->sprite = Common::Scripts::Extension::TextureExtension::ToSprite(icon.Result());
    if (RoomDifficultyViewer* stars = roomDifficultyViewer.Get()) stars->SetDifficulty(_roomStatus);
    if (BadgeViewer* badge = badgeViewer.Get()) badge->SetBadge(_roomStatus);
    if (auto* shadow = gameObject().GetComponent<Platform::Shadow>()) shadow->effectColor = GetShadowColor();
    // At 0 days or fewer the lock layer is switched on or off to match the release state. With 3
    // days left only the coming-soon layer is switched on, and the lock and the stamp stay as
    // authored.
    if (_roomStatus.UntilReleaseDays() <= 0) {
        if (Platform::GameObject* lock = lockingLayer.Get()) lock->SetActive(!ContentsReleaseManager::IsReleased(_roomStatus.Id));
        ClearStamp();
    } else if (Platform::GameObject* comingSoon = comingSoonLayer.Get()) {
        comingSoon->SetActive(true);
    }
}

// The checks run from the cheapest obstacle to the dearest: network, release date, unlock, then
// the catalogue download. Each one that fails ends the tap, so PlayRoom is reached only with the
// room released and its saved version current.
Platform::Task<void> RoomItem::OnTap() {
    if (!Platform::DeviceServices::Current().IsNetworkReachable()) {
        Platform::Log::Info("Network is not reachable");
        HomeManager::RequiredInstance().DisplayNetworkErrorCanvas();
        co_return;
    }
    if (_roomStatus.UntilReleaseDays() > 0) co_return;  // coming soon: nothing to do yet
    // Placed after the coming-soon check, so a tap on an unreleased room stays silent.
    if (auto* audio = Common::Scripts::Audio::AudioManager::Instance()) audio->SEPlayOneShot(clickClip);
    if (!ContentsReleaseManager::IsReleased(_roomStatus.Id)) {
        Platform::GameObject& dialog = Patterns::Open(world(), watchAdPopupPrefab);
        auto* manager = dialog.GetComponent<WatchAdPopup::WatchAdPopupManager>();
        if (!manager) throw std::logic_error(watchAdPopupPrefab.address + " has no WatchAdPopupManager on its root");
        manager->Init(_roomStatus);
        co_return;
    }

    // Held as a Ref and looked up again after the wait, because the overlay may have been
    // destroyed while the download ran.
    Platform::Ref<Platform::GameObject> overlay = &Patterns::Open(world(), loadingPrefab);
    co_await RoomListFileOperator::Download();
    if (Platform::GameObject* o = overlay.Get()) world().Destroy(*o);
    const Object::GameInfo catalogue = RoomListFileOperator::LoadJson();
    const std::string saved = Platform::SaveStore::Current().Load("Version/" + _roomStatus.Id, Constants::NO_DOWNLOADED);
    // The fresh record, not the tile's: the dialog records the version it is given, and after an
    // update that must be the version just downloaded, or the next tap would ask for it again.
    const Object::RoomStatus& latest = catalogue.GetRoomStatus(_roomStatus.Id);
    Platform::Log::Info("_roomStatus.Id : " + _roomStatus.Id);
    Platform::Log::Info(latest.Version);
    // Versions are compared for equality, not order: with "1.2" saved and "1.1" in the catalogue
    // the dialog still opens. A room never downloaded loads NO_DOWNLOADED as its default.
    if (saved == Constants::NO_DOWNLOADED || saved != latest.Version) {
        Platform::GameObject& dialog = Patterns::Open(world(), downloadPopupPrefab);
        auto* manager = dialog.GetComponent<DownloadPopup::DownloadPopupManager>();
        if (!manager) throw std::logic_error(downloadPopupPrefab.address + " has no DownloadPopupManager on its root");
        // The second argument tells an update (true) from a first download (false).
        manager->Init(latest, saved != Constants::NO_DOWNLOADED);
        co_return;
    }
    co_await PlayRoom();
}

Platform::Task<void> RoomItem::PlayRoom() {
    const std::string id = _roomStatus.Id;
    AnalyticsHandler::SendCustomEvent("playRoom", {{"roomId", id}}, false);
    ::Quillon::GameManager::PlayingRoomId = id;
    // The cover goes up before the load begins, so the home list is not left bare while the scene
    // loads.
    Patterns::Open(world(), loadingRoomPrefab);
    Platform::Log::Info("部屋の読み込み開始: " + id);
    auto title = Platform::RemoteContent::Current().LoadScene(TitleSceneOf(id));
    if (co_await title == Platform::OperationStatus::Succeeded) co_return;  // the home scene is gone
    // Reached only when the load failed. The cover is found by its tag and removed first, so that
    // the error dialog does not share the screen with it.
    if (Platform::GameObject* cover = world().FindWithTag(Constants::LOADING_ROOM_CANVAS)) world().Destroy(*cover);
    Patterns::Open(world(), commonErrorPrefab);
}

}  // namespace Quillon::Home::Scripts::UI::RoomItem
