/*
 * Puts room titles into dialog texts and releases a room once its video is completed.
 * WatchAdPopupManager::Init stores the room, and the watch button later calls Release, which works
 * from that stored room, so Init has to come first. Release then opens the confirmation and hands
 * it the title. An unset label or manager reference throws, while a missing room list or
 * confirmation manager is only logged, so the dialog still closes.
 */
#include "home/ui/key_dialogs/room_dialogs.h"

#include <stdexcept>

#include "common/extension/analytics_handler.h"
#include "common/language/language_manager.h"
#include "common/ui/dialog_patterns.h"
#include "home/player_data/contents_release_manager.h"
#include "home/ui/key_dialogs/room_list_rebuild.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/localisation/localisation.h"

namespace Quillon::Home::Scripts::UI {

// With the text "Play xxx" and the title "Old\r\nHouse", the '\r' is skipped and the '\n' becomes
// a space, giving "Play Old House".
std::string PutTitleInto(std::string text, const std::string& title) {
    std::string oneLine;
    for (size_t i = 0; i < title.size(); ++i) {
        if (title[i] == '\r' && i + 1 < title.size() && title[i + 1] == '\n') continue;  // "\r\n" is one break
        oneLine += title[i] == '\n' || title[i] == '\r' ? ' ' : title[i];
    }
    // The search resumes after the inserted title, so a title that itself contains "xxx" is not
    // replaced again and the loop ends.
    for (size_t at = text.find("xxx"); at != std::string::npos; at = text.find("xxx", at + oneLine.size()))
        text.replace(at, 3, oneLine);
    return text;
}

// A room without a name in the current language gives an empty title silently; a runtime_error
// gives one with a warning. Either way the marker simply vanishes from the dialog's text.
std::string CurrentTitleOf(const Object::RoomStatus& room) {
    try {
        return room.NameIn(Common::Scripts::LanguageManager::GetCurrentLanguage()).value_or("");
    } catch (const std::runtime_error& e) {
        Platform::Log::Warning(std::string("room title: ") + e.what());
        return {};
    }
}

namespace {

Platform::TextLabel& Label(const Platform::ComponentRef<Platform::TextLabel>& label, const Platform::Component& owner, const char* field) {
    if (Platform::TextLabel* l = label.Get()) return *l;
    throw std::logic_error(owner.gameObject().Path() + " has no " + field);
}

}  // namespace

}  // namespace Quillon::Home::Scripts::UI

namespace Quillon::Home::Scripts::UI::WatchAdPopup {

void WatchAdPopupManager::Init(const Object::RoomStatus& roomStatus) {
    // A copy, so the caller's object need not last until the video is completed.
    _roomStatus = roomStatus;
    Label(roomNameText, *this, "roomNameText").text =
        PutTitleInto(Platform::Localisation::Current().Translate(kTitleTerm, gameObject().Path()), CurrentTitleOf(roomStatus));
}

void WatchAdPopupManager::Release() {
    // Must precede the list's rebuild, or the room's tiles would be built while it is still
    // locked.
    PlayerData::ContentsReleaseManager::Release(_roomStatus.Id);
    AnalyticsHandler::SendCustomEvent("downloadRoom", {{"roomId", _roomStatus.Id}}, false);
    if (auto* list = world().FindFirstComponent<RoomListRebuild>())
        list->Create();
    else
        Platform::Log::Warning("WatchAdPopupManager " + gameObject().Path() + ": no room list in the scenes to rebuild");
    const std::string title = CurrentTitleOf(_roomStatus);
    Platform::GameObject& confirmation = Common::Scripts::EscapeRoom::UI::Base::DialogPatterns::Open(world(), unlockRoomPrefab);
    if (auto* manager = confirmation.GetComponent<UnlockRoomPopup::UnlockRoomPopupManager>())
        manager->Init(title);
    else
        Platform::Log::Error(confirmation.Path() + " (" + unlockRoomPrefab.address + ") has no UnlockRoomPopupManager on its root");
    // Last, because the steps above still use this component's fields and object.
    world().Destroy(gameObject().Root());
}

void WatchButton::OnCompWatchAd() {
    WatchAdPopupManager* manager = watchAdPopupManager.Get();
    if (!manager) throw std::logic_error("WatchAdPopup.WatchButton " + gameObject().Path() + " has no watchAdPopupManager");
    manager->Release();
}

}  // namespace Quillon::Home::Scripts::UI::WatchAdPopup

namespace Quillon::Home::Scripts::UI::UnlockRoomPopup {

void UnlockRoomPopupManager::Init(const std::string& roomName) {
    Label(roomNameText, *this, "roomNameText").text =
        PutTitleInto(Platform::Localisation::Current().Translate(kPlayableTerm, gameObject().Path()), roomName);
}

}  // namespace Quillon::Home::Scripts::UI::UnlockRoomPopup
